/*
 * A plain message loop that fills in the window of player notifications before dispatch.
 */
#include "shell/startup/message_loop.h"

#include "engine/notify.h"
#include "platform/user/message_queue.h"
#include "ui/panel/ui_state.h"

int runMessageLoop() {
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // DispatchMessageW calls no window procedure for a message without a window, so these
        // would otherwise be lost.
        if (!message.hwnd && (message.message == WM_PLAYERNOTIFY || message.message == WM_PLAYERNOTIFY + 1)) {
            message.hwnd = ui.mainWindow;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
