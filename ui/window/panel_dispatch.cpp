/*
 * Routes the panel window's messages to their handlers. panelWindowProc hands each message to
 * dispatchByTable, which looks it up in panelMessages and falls back to DefWindowProcW. WM_COMMAND
 * goes through a second lookup, by command identifier, in panelCommands. The close command comes
 * back into the same procedure as WM_CLOSE and so ends in onClose.
 */
#include "ui/window/panel_dispatch.h"

#include <iterator>

#include "engine/notify.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/equalizer/track_bar_scroll.h"
#include "ui/input/key_input.h"
#include "ui/input/stylus_input.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/panel_activation.h"
#include "ui/window/list_notifications.h"
#include "ui/window/panel_close.h"
#include "ui/window/panel_paint.h"
#include "ui/window/panel_timers.h"
#include "ui/window/player_notify.h"

namespace {

// One below WM_USER (0x400). onPrivate answers it with 0, so the default procedure does not see
// it.
constexpr UINT privateMessage = 0x3FF;

using CommandHandler = LRESULT (*)(HWND window, UINT id, HWND control, UINT code);

struct CommandEntry {
    UINT id;
    CommandHandler handler;
};

// Adapts sendClose, which needs only the window, to the CommandHandler signature.
LRESULT closeCommandHandler(HWND window, UINT, HWND, UINT) { return sendClose(window); }

const CommandEntry panelCommands[] = {
    {closeCommand, closeCommandHandler},
};

// All creation work is done after CreateWindowExW returns.
LRESULT onCreate(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT onPrivate(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The low word of wParam is the command's identifier and the high word its notification code;
// lParam is the control, null for a menu item. An identifier that is not in the table gets the
// default processing.
LRESULT onCommand(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    for (const CommandEntry& c : panelCommands) {
        if (c.id == id) return c.handler(window, id, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    }
    return NOT_HANDLED;
}

// Serves five messages, so the message itself is passed on to tell the kinds of control apart.
LRESULT onControlColour(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlColour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
}

}  // namespace

// The first match wins: a second entry for the same message would not be reached.
const MessageEntry panelMessages[] = {
    {WM_CREATE, onCreate},
    {WM_COMMAND, onCommand},
    {privateMessage, onPrivate},
    {WM_ACTIVATE, onActivate},
    {WM_CLOSE, onClose},
    {WM_DESTROY, onDestroy},
    {WM_CTLCOLOREDIT, onControlColour},
    {WM_CTLCOLORSTATIC, onControlColour},
    {WM_CTLCOLORLISTBOX, onControlColour},
    {WM_CTLCOLORSCROLLBAR, onControlColour},
    {WM_CTLCOLORBTN, onControlColour},
    {WM_PAINT, paintPanel},
    {WM_VSCROLL, onTrackBarScroll},
    {WM_HSCROLL, onTrackBarScroll},
    {WM_NOTIFY, notifyInput},
    {WM_KEYDOWN, keyInput},
    {WM_HOTKEY, hotKeyInput},
    {WM_LBUTTONDOWN, stylusInput},
    {WM_LBUTTONUP, stylusInput},
    {WM_MOUSEMOVE, stylusInput},
    {WM_PLAYERNOTIFY, playerNotifyMessage},
    {WM_TIMER, onTimer},
    {WM_HELP, onHelp},
};
// Counted here because the header declares the array without a bound, so other files cannot take
// its size.
const size_t panelMessageCount = std::size(panelMessages);

LRESULT dispatchByTable(const MessageEntry* table, size_t count, WNDPROC fallback, HWND window, UINT message,
                        WPARAM wParam, LPARAM lParam) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].message != message) continue;
        LRESULT result = table[i].handler(window, message, wParam, lParam);
        // NOT_HANDLED is reserved: a handler cannot give that value as a real answer, because the
        // fallback would then run as well.
        return result == NOT_HANDLED ? fallback(window, message, wParam, lParam) : result;
    }
    return fallback(window, message, wParam, lParam);
}

LRESULT panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchByTable(panelMessages, panelMessageCount, DefWindowProcW, window, message, wParam, lParam);
}

// Sent, not posted, so onClose has finished on return and the window may be gone; do not use the
// handle afterwards.
LRESULT sendClose(HWND window) {
    SendMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
