/*
 * Serves the media player object on the session bus out of one static record. Each tick first
 * drains the waiting requests, whose property getters answer from the state told last, then stores
 * the new state and signals the properties that differ from it. The control methods never change
 * that state: they press a button, post a message or move the volume bar, and the effect reaches
 * clients when a later tick brings it in. Opening the bus must have succeeded, or a tick returns
 * without doing anything.
 */
#include "desktop_link/mpris.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/kernel/wide_text.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/other_processes.h"
#include "ui/equalizer/equalizer_page.h"

namespace {

constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* busName = "org.mpris.MediaPlayer2.orvix";
// The path MPRIS reserves for "no track". It keeps the track id a valid object path, which a
// negative index with its minus sign would not be.
constexpr const char* noTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// A double, so that getVolume divides without losing the fraction: with 63 as the top, volume 21
// reads as 0.333 and not as 0.
constexpr double volumeSteps = quietestVolumePosition;  // the loudest volume

struct Mpris {
    // Null while the link is closed; openMpris and mprisTick decide by it.
    sd_bus* bus = nullptr;
    sd_bus_slot* rootSlot = nullptr;
    sd_bus_slot* playerSlot = nullptr;
    NowPlaying shown;  // what the bus was told last
    // False until the first announce, which then signals every group whatever `shown` holds.
    bool told = false;
};

Mpris mpris;

const char* statusName(PlaybackStatus status) {
    switch (status) {
        case PlaybackStatus::Playing: return "Playing";
        case PlaybackStatus::Paused: return "Paused";
        default: return "Stopped";
    }
}

std::string trackId(const NowPlaying& now) {
    return now.entry < 0 ? noTrack : "/org/orvix/track/" + std::to_string(now.entry);
}

// file:// and the path with everything but unreserved characters and "/" escaped.
std::string fileUrl(const std::string& path) {
    std::string url = "file://";
    // Unsigned, because a negative char is outside what isalnum accepts and would print as more
    // than two hex digits. A two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

void press(UINT button) { platform::pressHardwareButton(button); }

bool isPlaying() { return mpris.shown.status == PlaybackStatus::Playing; }

// Methods.

int replyDone(sd_bus_message* m) { return sd_bus_reply_method_return(m, ""); }

int onRaise(sd_bus_message* m, void*, sd_bus_error*) {
    if (HWND main = platform::mainWindow()) platform::bringToFront(main);
    return replyDone(m);
}

int onQuit(sd_bus_message* m, void*, sd_bus_error*) {
    // Posted and not sent: the window closes only when the message loop gets to it, so this
    // request is still answered first.
    if (HWND main = platform::mainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
    return replyDone(m);
}

int onPlayPause(sd_bus_message* m, void*, sd_bus_error*) {
    press(VK_APP4);
    return replyDone(m);
}

int onPlay(sd_bus_message* m, void*, sd_bus_error*) {
    // The button toggles between play and pause, so it is pressed only when that leads to playing;
    // from Paused and from Stopped it is pressed, while Playing the call is just answered.
    if (!isPlaying()) press(VK_APP4);
    return replyDone(m);
}

int onPause(sd_bus_message* m, void*, sd_bus_error*) {
    // Pressed only while playing, because the same button would resume a paused track.
    if (isPlaying()) press(VK_APP4);
    return replyDone(m);
}

int onStop(sd_bus_message* m, void*, sd_bus_error*) {
    press(VK_APP3);
    return replyDone(m);
}

int onNext(sd_bus_message* m, void*, sd_bus_error*) {
    press(VK_APP2);
    return replyDone(m);
}

int onPrevious(sd_bus_message* m, void*, sd_bus_error*) {
    press(VK_APP1);
    return replyDone(m);
}

// Seek and SetPosition do nothing while CanSeek is false.
int onIgnored(sd_bus_message* m, void*, sd_bus_error*) { return replyDone(m); }

int onOpenUri(sd_bus_message*, void*, sd_bus_error* error) {
    // The call returns a negative errno along with the filled error, and sd-bus sends that as the
    // reply, so there is no replyDone here.
    return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "Orvix plays what its play list holds");
}

// Properties.

int getTrue(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 1);
}

int getFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 0);
}

int getIdentity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "Orvix");
}

int getDesktopEntry(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "orvix");
}

int getNoSchemes(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    // The number after "as" is the count of strings that follow, here none.
    return sd_bus_message_append(reply, "as", 0);
}

int getMimeTypes(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "as", 1, "audio/mpeg");
}

int getStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", statusName(mpris.shown.status));
}

int getRate(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "d", 1.0);
}

int getVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "d", mpris.shown.volume / volumeSteps);
}

int getPosition(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    // MPRIS counts in microseconds: 2500 ms goes out as 2500000. The widening comes before the
    // multiplication, and "x" takes a 64-bit argument from the variable argument list.
    return sd_bus_message_append(reply, "x", static_cast<int64_t>(mpris.shown.positionMs) * 1000);
}

int getListHasEntries(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", mpris.shown.listCount > 0);
}

// Appends one key with a variant holding a single basic value. The value's C type must match
// `type`, since sd-bus reads it from variable arguments without a check: "x" needs an int64_t, "s"
// and "o" a char pointer.
int appendEntry(sd_bus_message* reply, const char* key, const char* type, auto value) {
    return sd_bus_message_append(reply, "{sv}", key, type, value);
}

// Builds the dictionary entry by entry, with `r` carrying the first failure past the remaining
// steps. Without an entry only the track id goes out; artist, length and address are left out
// while unknown, so a client never sees an empty or zero value for them.
int getMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    const NowPlaying& now = mpris.shown;
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    std::string id = trackId(now);
    if (r >= 0) r = appendEntry(reply, "mpris:trackid", "o", id.c_str());
    if (r >= 0 && now.entry >= 0) {
        std::string title = platform::toUtf8(now.title);
        r = appendEntry(reply, "xesam:title", "s", title.c_str());
        if (r >= 0 && !now.artist.empty()) {
            std::string artist = platform::toUtf8(now.artist);
            // The artist is a list of strings in MPRIS, so its variant holds an array with the
            // count 1 before the name, which appendEntry cannot express.
            r = sd_bus_message_append(reply, "{sv}", "xesam:artist", "as", 1, artist.c_str());
        }
        if (r >= 0 && now.lengthMs) r = appendEntry(reply, "mpris:length", "x", static_cast<int64_t>(now.lengthMs) * 1000);
        if (r >= 0 && !now.hostPath.empty()) {
            std::string url = fileUrl(now.hostPath);
            r = appendEntry(reply, "xesam:url", "s", url.c_str());
        }
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
}

// Volume 0..1 onto the device's 64 steps, through the volume bar as a drag of it would set it.
int setVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*, sd_bus_error*) {
    double wanted = 0;
    int r = sd_bus_message_read(value, "d", &wanted);
    if (r < 0) return r;
    // NaN and both infinities count as silence; lround has no defined result for them.
    if (!std::isfinite(wanted)) wanted = 0;
    // Clamped first, then rounded to the nearest step. With 63 as the top, 0.5 gives 31.5 and so
    // 32, which clients later read back as 0.508.
    int steps = static_cast<int>(std::lround(std::fmin(1.0, std::fmax(0.0, wanted)) * volumeSteps));
    // The bar counts the other way, position 0 being the loudest, so 32 steps of volume are
    // position 31.
    applyVolumePosition(quietestVolumePosition - steps);
    return 1;
}

// Without this flag sd-bus checks the caller's privileges before it runs a method or a property
// write.
constexpr uint64_t unprivileged = SD_BUS_VTABLE_UNPRIVILEGED;
// Tells clients that the value stays the same while the object exists, so they may keep it without
// waiting for a signal.
constexpr uint64_t constant = SD_BUS_VTABLE_PROPERTY_CONST;
// Needed on every property that announce names: sd-bus refuses to emit a change for one without
// it.
constexpr uint64_t announced = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;

// sd-bus keeps a pointer to the table and does not copy it, so both tables must live as long as
// their slots. The user data is null, which is why the handlers reach for `mpris` directly.
const sd_bus_vtable rootTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", onRaise, unprivileged),
    SD_BUS_METHOD("Quit", "", "", onQuit, unprivileged),
    SD_BUS_PROPERTY("CanQuit", "b", getTrue, 0, constant),
    SD_BUS_PROPERTY("CanRaise", "b", getTrue, 0, constant),
    SD_BUS_PROPERTY("HasTrackList", "b", getFalse, 0, constant),
    SD_BUS_PROPERTY("Identity", "s", getIdentity, 0, constant),
    SD_BUS_PROPERTY("DesktopEntry", "s", getDesktopEntry, 0, constant),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", getNoSchemes, 0, constant),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", getMimeTypes, 0, constant),
    SD_BUS_VTABLE_END,
};

// Position has no change flag, since it moves all the time while playing; clients ask for it when
// they need it. A property added here that can change needs both `announced` and a comparison in
// announce.
const sd_bus_vtable playerTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", onNext, unprivileged),
    SD_BUS_METHOD("Previous", "", "", onPrevious, unprivileged),
    SD_BUS_METHOD("Pause", "", "", onPause, unprivileged),
    SD_BUS_METHOD("PlayPause", "", "", onPlayPause, unprivileged),
    SD_BUS_METHOD("Stop", "", "", onStop, unprivileged),
    SD_BUS_METHOD("Play", "", "", onPlay, unprivileged),
    SD_BUS_METHOD("Seek", "x", "", onIgnored, unprivileged),
    SD_BUS_METHOD("SetPosition", "ox", "", onIgnored, unprivileged),
    SD_BUS_METHOD("OpenUri", "s", "", onOpenUri, unprivileged),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", getStatus, 0, announced),
    SD_BUS_PROPERTY("Rate", "d", getRate, 0, constant),
    SD_BUS_PROPERTY("MinimumRate", "d", getRate, 0, constant),
    SD_BUS_PROPERTY("MaximumRate", "d", getRate, 0, constant),
    SD_BUS_PROPERTY("Metadata", "a{sv}", getMetadata, 0, announced),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", getVolume, setVolume, 0, announced | unprivileged),
    SD_BUS_PROPERTY("Position", "x", getPosition, 0, 0),
    SD_BUS_PROPERTY("CanGoNext", "b", getListHasEntries, 0, announced),
    SD_BUS_PROPERTY("CanGoPrevious", "b", getListHasEntries, 0, announced),
    SD_BUS_PROPERTY("CanPlay", "b", getListHasEntries, 0, announced),
    SD_BUS_PROPERTY("CanPause", "b", getListHasEntries, 0, announced),
    SD_BUS_PROPERTY("CanSeek", "b", getFalse, 0, constant),
    SD_BUS_PROPERTY("CanControl", "b", getTrue, 0, constant),
    SD_BUS_VTABLE_END,
};

void announce(const NowPlaying& now) {
    // A reference to the stored state, so all comparisons must come before the assignment below;
    // after it, `was` and `now` would be equal.
    const NowPlaying& was = mpris.shown;
    bool status = !mpris.told || now.status != was.status;
    // The length is part of the comparison, so the metadata goes out again once an unknown length
    // becomes known.
    bool track = !mpris.told || !now.sameTrack(was);
    bool volume = !mpris.told || now.volume != was.volume;
    // Only the step between empty and not empty matters to the four properties: 0 to 1 entries is
    // signalled, 5 to 6 is not.
    bool list = !mpris.told || (now.listCount > 0) != (was.listCount > 0);
    // Stored before the signals, because sd-bus calls the getters while emitting to fill in the
    // new values.
    mpris.shown = now;
    mpris.told = true;
    if (status) sd_bus_emit_properties_changed(mpris.bus, objectPath, playerInterface, "PlaybackStatus", nullptr);
    if (track) sd_bus_emit_properties_changed(mpris.bus, objectPath, playerInterface, "Metadata", nullptr);
    if (volume) sd_bus_emit_properties_changed(mpris.bus, objectPath, playerInterface, "Volume", nullptr);
    if (list) {
        sd_bus_emit_properties_changed(mpris.bus, objectPath, playerInterface, "CanGoNext", "CanGoPrevious", "CanPlay",
                                       "CanPause", nullptr);
    }
}

bool takeName() {
    // With no flags the request neither queues for the name nor takes it from its owner, so it
    // fails at once when another player holds it.
    if (sd_bus_request_name(mpris.bus, busName, 0) >= 0) return true;
    std::string instance = std::string(busName) + ".instance" + std::to_string(getpid());
    return sd_bus_request_name(mpris.bus, instance.c_str(), 0) >= 0;
}

}  // namespace

bool openMpris() {
    if (mpris.bus) return true;
    int r = sd_bus_open_user(&mpris.bus);
    // The objects are registered before the name is taken, so a client that sees the name appear
    // finds them in place.
    if (r >= 0) r = sd_bus_add_object_vtable(mpris.bus, &mpris.rootSlot, objectPath, rootInterface, rootTable, nullptr);
    if (r >= 0) r = sd_bus_add_object_vtable(mpris.bus, &mpris.playerSlot, objectPath, playerInterface, playerTable, nullptr);
    if (r >= 0 && !takeName()) r = -1;
    if (r < 0) {
        std::fprintf(stderr, "orvix: no session bus to offer the media controls on; the player runs without them\n");
        // Also undoes a half-finished opening, where slots may still be null.
        closeMpris();
        return false;
    }
    // Gives the getters real values for requests that arrive before the first announce; `told`
    // stays false, so that announce still signals everything.
    mpris.shown = nowPlaying();
    return true;
}

void mprisTick(const NowPlaying& now) {
    if (!mpris.bus) return;
    // Properties read while the bus is answered are those announced last, so a client never
    // sees a change before its signal.
    while (sd_bus_process(mpris.bus, nullptr) > 0) {
    }
    announce(now);
    // Sends the queued replies and signals now, as nothing else works the bus until the next tick.
    sd_bus_flush(mpris.bus);
}

void closeMpris() {
    // The slots go first, because each holds a reference to the bus that would keep it alive.
    sd_bus_slot_unref(mpris.playerSlot);
    sd_bus_slot_unref(mpris.rootSlot);
    if (mpris.bus) sd_bus_flush_close_unref(mpris.bus);
    // Back to the initial state, so that openMpris can connect again and the first tick announces
    // everything anew.
    mpris = Mpris{};
}
