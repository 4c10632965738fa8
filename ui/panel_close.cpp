/*
 * Takes the panel down in a fixed order, with the player thread ended before the log record is
 * written and the window destroyed.
 */
#include "ui/panel_close.h"

#include "engine/player_state.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "settings/settings.h"
#include "shell/log.h"
#include "ui/ui_state.h"

namespace {

void endPlayerThread() {
    player.shutdownRequested = 1;
    if (!player.playerThread) return;
    if (WaitForSingleObject(player.playerThread, playerThreadEndWaitMs) == WAIT_TIMEOUT) {
        // The last resort: a thread terminated this way gets no chance to clean up or release what
        // it holds.
        TerminateThread(player.playerThread, 1);
    }
}

}  // namespace

LRESULT onClose(HWND window, UINT, WPARAM, LPARAM) {
    // Set first, because setDisplayPower no longer focuses or moves the window once this is set.
    ui.closing = 1;
    player.closeDeviceAfter = 1;
    saveSettings();
    endPlayerThread();
    writeCloseRecord(nullptr);
    // Sends WM_DESTROY before it returns, so onDestroy runs inside this call.
    DestroyWindow(window);
    return 0;
}

LRESULT onDestroy(HWND, UINT, WPARAM, LPARAM) {
    restoreSubclassedChildren();
    PostQuitMessage(0);
    return 0;
}
