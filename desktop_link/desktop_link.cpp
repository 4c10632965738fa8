/*
 * A 100 ms thread timer drives everything here: once the main window exists, each tick opens MPRIS
 * if not yet tried, handles queued mute requests and dropped paths, then publishes the playing
 * state. The state in link lasts from start to stop.
 */
#include "desktop_link/desktop_link.h"

#include "desktop_link/dropped_files.h"
#include "desktop_link/mpris.h"
#include "desktop_link/now_playing.h"
#include "platform/host/common/desktop_requests.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "ui/equalizer/equalizer_page.h"

namespace {

constexpr UINT tickMs = 100;

struct Link {
    UINT_PTR timer = 0;
    bool busTried = false;
    int unmutedPosition = -1;  // the bar's position before the mute key, -1 while not muted
};

Link link;

void tickProcedure(HWND, UINT, UINT_PTR, DWORD) { desktopTick(); }

// The mute key: volume 0, and the volume from before on the next press.
void toggleMute() {
    int position = volumeBarPosition();
    // If the bar was moved off the quietest position while muted, this press mutes again and
    // remembers the new position instead of restoring the old one.
    if (link.unmutedPosition >= 0 && position == quietestVolumePosition) {
        applyVolumePosition(link.unmutedPosition);
        link.unmutedPosition = -1;
    } else {
        link.unmutedPosition = position;
        applyVolumePosition(quietestVolumePosition);
    }
}

}  // namespace

void startDesktopLink() {
    if (!link.timer) link.timer = SetTimer(nullptr, 0, tickMs, tickProcedure);
}

void stopDesktopLink() {
    if (link.timer) KillTimer(nullptr, link.timer);
    closeMpris();
    platform::setTrackTitle(u"");
    // Clearing busTried too lets a later start open MPRIS again.
    link = Link{};
}

void desktopTick() {
    if (!platform::mainWindow()) return;
    if (!link.busTried) {
        // Set before the call, so opening is attempted once per start, whatever its outcome.
        link.busTried = true;
        openMpris();
    }
    for (platform::DesktopRequest request : platform::takeDesktopRequests()) {
        if (request == platform::DesktopRequest::Mute) toggleMute();
    }
    addDroppedPaths(platform::takeDroppedPaths());
    // One snapshot serves both title and MPRIS, so they agree within a tick.
    NowPlaying now = nowPlaying();
    platform::setTrackTitle(windowTitleFor(now));
    mprisTick(now);
}
