#include "ui/window/panel_close.h"

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "settings/settings.h"
#include "shell/log.h"
#include "shell/power_timeout.h"
#include "ui/equalizer/track_bars.h"
#include "ui/input/stop_playback.h"
#include "ui/panel/ui_state.h"

namespace {

// Time for a session that was told to stop to reach its next frame and end.
constexpr DWORD sessionEndMs = 1000;

// The thread sees the request when it next idles; one stuck elsewhere is abandoned.
void endPlayerThread() {
    player.shutdownRequested = 1;
    if (!player.playerThread) return;
    if (WaitForSingleObject(player.playerThread, playerThreadEndWaitMs) == WAIT_TIMEOUT) {
        TerminateThread(player.playerThread, 1);
    }
}

}  // namespace

LRESULT onClose(HWND window, UINT, WPARAM, LPARAM) {
    // A second request (the close button and a signal, say) finds the close under way.
    if (ui.closing) return 0;
    ui.closing = 1;
    player.closeDeviceAfter = 1;
    stopPlayback();
    restorePowerTimeout();
    saveSettings();
    closeOutput();
    // The device's own volume, as it was before the volume bar changed it; never a volume
    // that no bar read.
    if (trackBars.volumeBar.window) setVolume(trackBars.startupDeviceVolume, 0);
    Sleep(sessionEndMs);
    endPlayerThread();
    writeCloseRecord(player.lastPlayedPath);
    DestroyWindow(window);
    return 0;
}

LRESULT onDestroy(HWND, UINT, WPARAM, LPARAM) {
    restoreSubclassedChildren();
    PostQuitMessage(0);
    return 0;
}
