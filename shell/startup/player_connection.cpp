/*
 * Fills one table with function pointers from the play list, the interface and the log and hands
 * it to the engine, so that calls can go upward through it. Small adapters cover the entries that
 * only read or clear a field of the list or pass a stop request on. Notifications take a separate
 * way, as messages posted to the main window.
 */
#include "shell/startup/player_connection.h"

#include "engine/notify.h"
#include "engine/player_hooks.h"
#include "library/choose_entry.h"
#include "library/list_header.h"
#include "library/play_list.h"
#include "platform/user/message_queue.h"
#include "shell/log.h"
#include "shell/power_timeout.h"
#include "ui/input/stop_playback.h"
#include "ui/panel/ui_state.h"
#include "ui/window/player_notify.h"

namespace {

uint32_t orderReloadPending() { return listModel.reloadOrder; }

void clearListPosition() { listModel.currentOrder = 0; }

void stopFromEngine() { stopPlayback(); }

// Posting returns at once, so the caller does not wait for the interface; without a main window
// the notification is dropped.
void postToMainWindow(WPARAM wParam, LPARAM lParam) {
    if (ui.mainWindow) PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, wParam, lParam);
}

}  // namespace

void connectPlayerThread() {
    PlayerHooks hooks{};
    hooks.chooseNextEntry = chooseNextEntry;
    hooks.copyEntryPath = copyEntryPath;
    hooks.orderReloadPending = orderReloadPending;
    hooks.clearListPosition = clearListPosition;
    hooks.showNameCaption = showNameCaption;
    hooks.restoreNameCaption = restoreNameCaption;
    hooks.redrawTransport = redrawTransportRow;
    hooks.stopPlayback = stopFromEngine;
    hooks.raisePowerTimeout = raisePowerTimeout;
    hooks.restorePowerTimeout = restorePowerTimeout;
    hooks.logPlayerException = logPlayerException;
    hooks.logPlayerRestart = logPlayerRestart;
    setPlayerHooks(hooks);
    setNotifySink(postToMainWindow);
}
