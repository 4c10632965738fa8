/*
 * Draws the transport buttons directly on the user-interface thread and posts a request from any
 * other; the posted message carries no DC, and without a main window nothing is posted.
 */
#include "ui/panel/panel_notify.h"

#include "engine/notify.h"
#include "engine/player_state.h"
#include "platform/kernel/threads.h"
#include "platform/user/message_queue.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"

bool onUiThread() { return GetCurrentThreadId() == player.uiThreadId; }

void redrawTransportRow(HDC dc) {
    if (onUiThread()) {
        drawTransport(dc, 0, TRANSPORT_BUTTONS, 0);
    } else if (ui.mainWindow) {
        PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, notifyRedrawTransport, 0);
    }
}
