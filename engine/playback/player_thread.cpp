#include "engine/playback/player_thread.h"

#include <algorithm>
#include <string_view>

#include "engine/notify.h"
#include "engine/playback/session_guard.h"
#include "engine/player_hooks.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/audio/audio_backend.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"

namespace {

constexpr DWORD idlePollMs = 600;
constexpr DWORD stopPollMs = 10;
constexpr DWORD rebuildPollMs = 10;
constexpr DWORD sessionErrorShownMs = 666;

// Waits until playback is switched on; false when the thread is to end instead.
bool waitUntilPlaying() {
    for (;;) {
        player.playerEntryState = 0;
        if (player.shutdownRequested) {
            if (player.bufferDoneEvent) SetEvent(player.bufferDoneEvent);
            return false;
        }
        if (player.playing) break;
        Sleep(idlePollMs);
        player.buffersDone = 0;
    }
    while (player.stopping) Sleep(stopPollMs);
    return true;
}

// The entry to play: the one the user picked, else the play list's next in `nextStep`'s
// direction. After a picked entry the chooser takes up its position from the picked row; when
// it is not asked to (no pending jump) it stays where it was.
int32_t chooseEntry() {
    if (uint32_t requested = player.requestedEntry; requested != 0) {
        int32_t entry = static_cast<int32_t>(requested) - 1;
        player.currentRow = static_cast<int32_t>(player.orderRow);
        player.requestedEntry = 0;
        player.orderRowValid = 1;
        player.currentEntry = entry;
        return entry;
    }
    if (player.orderRowValid && !playerHooks().orderReloadPending()) player.nextStep = 0;
    int32_t entry = playerHooks().chooseNextEntry(player.nextStep);
    player.orderRowValid = 0;
    return entry;
}

void endOfList() {
    notifyMainWindow(sideBars, barLit(endOfListShownMs));
    Sleep(endOfListPauseMs);
    playerHooks().clearListPosition();
    playerHooks().stopPlayback();
}

// Points `currentPath` at the entry's file and remembers it as the last played one. Returns
// where the file name starts. An entry that went away leaves an empty path, which the session
// cannot open.
uint32_t takeEntryPath(int32_t entry) {
    while (player.listRebuilding) Sleep(rebuildPollMs);
    uint32_t nameOffset = 0;
    if (playerHooks().copyEntryPath(static_cast<uint32_t>(entry), player.playingPath, PLAYER_PATH_CHARS, &nameOffset) != 0) {
        player.playingPath[0] = 0;
        nameOffset = 0;
    }
    player.currentPath.publish(player.playingPath);
    std::u16string_view path(player.playingPath);
    size_t kept = std::min(path.size(), size_t{PLAYER_PATH_CHARS - 1});
    std::copy_n(path.data(), kept, player.lastPlayedPath);
    player.lastPlayedPath[kept] = 0;
    return std::min<uint32_t>(nameOffset, static_cast<uint32_t>(path.size()));
}

void playEntry(int32_t entry) {
    const PlayerHooks& hooks = playerHooks();
    player.ioThroughput = 0;
    notifyMainWindow(sideBars, 0);
    uint32_t nameOffset = takeEntryPath(entry);

    player.playerEntryState = ENTRY_STARTED;
    const WCHAR* name = player.playingPath + nameOffset;
    if (std::u16string_view(name).size() >= shortestCaptionName) hooks.showNameCaption(name);
    hooks.redrawTransport(nullptr);
    hooks.raisePowerTimeout();

    uint32_t result = resultInvalidParameter;  // only MP3 files are played in sessions
    if (player.sourceIndex == mp3Source) {
        if (!runGuardedSession(&result)) return;  // the fault handler has set up the next step
    }
    hooks.restoreNameCaption();
    hooks.redrawTransport(nullptr);
    notifyMainWindow(bothBars, 0);
    if (result != 0) {
        notifyMainWindow(sideBars, barLit(sessionErrorShownMs));
        Sleep(sessionErrorPauseMs);
    }
}

// The next step after an entry: an entry that ended normally moves on unless a stop asked to
// stay.
void afterEntry() {
    if (player.requestedEntry != 0) return;
    if (player.nextStep == 0 && !player.stopAfterTrack) player.nextStep = 1;
    player.stopAfterTrack = 0;
}

}  // namespace

DWORD playerThreadMain(LPVOID) {
    platform::prepareAudioWriter();
    while (waitUntilPlaying()) {
        player.lastException = FaultCapture{};
        notifyMainWindow(bothBars, 0);
        player.tailBufferFactor = 1;
        int32_t entry = chooseEntry();
        if (entry < 0 || static_cast<uint32_t>(entry) >= player.listCount) {
            endOfList();
            continue;
        }
        playEntry(entry);
        afterEntry();
    }
    return 0;
}
