/*
 * Resets the player's flags to the stopped state between setting and clearing `stopping`, then has
 * the resting look drawn, directly or by posted messages.
 */
#include "ui/input/stop_playback.h"

#include "engine/notify.h"
#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "platform/user/message_queue.h"
#include "ui/panel/panel_notify.h"
#include "ui/panel/status_bars.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"

namespace {


void drawStopped() {
    // Another thread must not draw here, so it posts the two redraws; without a main window there
    // is nothing to post to and they are dropped.
    if (onUiThread()) {
        drawTransport(nullptr, transportPlay, 2, 0);
        drawStatusBars(nullptr, centreSegment | sideSegments, 0, 0);
    } else if (ui.mainWindow) {
        PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, notifyRedrawTransport, 0);
        PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, bothBars, 0);
    }
}

}  // namespace

uint32_t stopPlayback() {
    player.stopping = 1;
    setVolume(player.volume, 1);
    // Must be tested before `paused` is cleared below, or a paused device would not be reset here.
    if (player.paused) {
        player.closeDeviceAfter = 1;
        player.abortDecode = 1;
        resetOutput();
    }
    player.seekState = seekNone;
    player.playing = 0;
    player.paused = 0;
    // A ring longer than the setting now allows is made anew, on a device opened again.
    if (player.bufferSeconds > player.bufferSecondsSetting[mp3Source]) player.closeDeviceAfter = 1;
    player.abortDecode = 1;
    player.stopping = 0;
    drawStopped();
    return 0;
}
