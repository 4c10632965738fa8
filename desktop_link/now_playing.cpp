/*
 * Takes a snapshot of the player for the desktop and derives the window title from it. Volume and
 * list count are filled in every state; entry, names, file and times only while a track plays or
 * is paused, otherwise they keep their defaults.
 */
#include "desktop_link/now_playing.h"

#include "engine/player_state.h"
#include "library/compare_entries.h"
#include "library/play_list.h"
#include "library/play_list_lock.h"
#include "platform/kernel/device_fs.h"
#include "ui/panel/readouts.h"

namespace {

PlaybackStatus statusNow() {
    // The pause flag counts only while `playing` is 1; with any other value the player is stopped.
    if (player.playing != 1) return PlaybackStatus::Stopped;
    return player.paused ? PlaybackStatus::Paused : PlaybackStatus::Playing;
}

// The host file of a device path. The desktop asks ten times a second while a track plays, so
// the last answer is kept rather than walking the folders again.
std::string hostPathOf(const WCHAR* devicePath) {
    static std::u16string lastDevicePath;
    static std::string lastHostPath;
    // A path that does not resolve is remembered too, as an empty string, until a different one is
    // asked for.
    if (lastDevicePath != devicePath) {
        lastDevicePath = devicePath;
        platform::ResolvedPath resolved;
        bool found = platform::resolveDevicePath(devicePath, &resolved) == 0 && resolved.exists;
        lastHostPath = found ? resolved.hostPath : std::string();
    }
    return lastHostPath;
}

void describeEntry(NowPlaying& now) {
    PlayListLock held;
    const EntryStore& store = listModel.playList;
    // The index was read before the lock was taken, so it is checked against the list as it is
    // now: index 12 in a list of 12 becomes -1, and the names stay empty.
    if (!store.data || now.entry < 0 || static_cast<uint32_t>(now.entry) >= store.count) {
        now.entry = -1;
        return;
    }
    const PlayEntry* entry = entryAt(&store, static_cast<uint32_t>(now.entry));
    EntryNames names = entryNames(entry);
    now.title = names.title;
    now.artist = names.artist;
    now.hostPath = hostPathOf(entry->path);
}

}  // namespace

NowPlaying nowPlaying() {
    NowPlaying now;
    now.status = statusNow();
    now.volume = player.volume;
    now.listCount = player.listCount;
    if (now.status != PlaybackStatus::Stopped) {
        now.entry = player.currentEntry;
        describeEntry(now);
        TrackTimes times = trackTimes();
        now.lengthMs = times.total;
        now.positionMs = times.elapsed;
    }
    return now;
}

std::u16string windowTitleFor(const NowPlaying& now) {
    if (now.status == PlaybackStatus::Stopped || now.entry < 0) return {};
    return (now.title.empty() ? std::u16string(u"noname") : now.title) + u" - Orvix";
}
