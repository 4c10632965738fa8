/*
 * Moves activation and keyboard focus between windows. Both live in the shared state and change
 * under the window manager's lock, but messages go out with the lock released, because the window
 * procedures they run may themselves move focus or activation. That is why SetFocus and
 * moveFocusAway read the state again after sending. SetFocus and SetForegroundWindow both activate
 * through activateTopLevel.
 */
#include "platform/user/focus.h"

#include "platform/kernel/errors.h"
#include "platform/user/activation.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/other_processes.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"

namespace platform::wm {

void activateTopLevel(HWND topLevel, WORD how) {
    HWND previous = nullptr;
    {
        Lock held = lock();
        Window* w = find(topLevel);
        // Children, system windows and windows being destroyed are refused. An already active
        // window returns here too, so it gets no second WM_ACTIVATE.
        if (!w || w->parent || w->system || w->destroying || state().active == topLevel) return;
        previous = state().active;
        // Stored before any message goes out, so a WM_ACTIVATE handler that asks
        // GetForegroundWindow already sees the new window.
        state().active = topLevel;
        if (raiseTopLevel(topLevel)) invalidateAll(*w);
    }
    if (previous) SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(topLevel));
    SendMessageW(topLevel, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(previous));
}

void activateForClick(HWND hwnd) {
    HWND top = nullptr;
    {
        Lock held = lock();
        top = topLevelOf(hwnd);
        if (!top || state().active == top) return;
    }
    activateTopLevel(top, WA_CLICKACTIVE);
}

void moveFocusAway(HWND gone, bool alsoActivation) {
    HWND newFocus = nullptr, nextActive = nullptr;
    bool moveFocus = false, moveActivation = false;
    {
        Lock held = lock();
        State& s = state();
        Window* w = find(gone);
        if (!w) return;
        // The focus falls back to the parent, or to nothing when there is no parent or the parent
        // is being destroyed as well.
        if (s.focus && isInside(s.focus, gone)) {
            moveFocus = true;
            Window* parent = find(w->parent);
            newFocus = parent && !parent->destroying ? parent->handle : nullptr;
        }
        if (alsoActivation && s.active == gone) {
            moveActivation = true;
            // The list runs from front to back, so the first visible candidate is the frontmost
            // one left.
            for (HWND hwnd : s.topLevels) {
                Window* t = find(hwnd);
                if (t && hwnd != gone && !t->system && !t->destroying && (t->style & WS_VISIBLE)) {
                    nextActive = hwnd;
                    break;
                }
            }
        }
    }
    if (moveFocus) SetFocus(newFocus);
    if (!moveActivation) return;
    if (nextActive) {
        activateTopLevel(nextActive, WA_ACTIVE);
        return;
    }
    {
        // No window can take over. The check is repeated because handlers run by SetFocus above
        // may have activated another window meanwhile, which must then stay active.
        Lock held = lock();
        if (state().active != gone) return;
        state().active = nullptr;
    }
    SendMessageW(gone, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

HWND SetFocus(HWND hwnd) {
    HWND top = nullptr;
    {
        Lock held = lock();
        if (hwnd && !find(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (hwnd == state().focus) return hwnd;
        if (hwnd) top = topLevelOf(hwnd);
        if (top && (state().active == top || find(top)->system)) top = nullptr;
    }
    if (top) activateTopLevel(top, WA_ACTIVE);
    HWND previous = nullptr;
    {
        // Handlers of the activation may have moved the focus, so the window losing it is read
        // only now. If one of them already put it on `hwnd`, nothing is left to send.
        Lock held = lock();
        previous = state().focus;
        if (previous == hwnd) return previous;
        state().focus = hwnd;
    }
    if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    bool stillOurs = false;
    {
        // A WM_KILLFOCUS handler may have moved the focus on; WM_SETFOCUS is then withheld from a
        // window that no longer has it.
        Lock held = lock();
        stillOurs = hwnd && state().focus == hwnd;
    }
    if (stillOurs) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    Lock held = lock();
    return state().focus;
}

BOOL SetForegroundWindow(HWND hwnd) {
    bool delivered = false;
    if (foregroundElsewhere(hwnd, &delivered)) {
        if (!delivered) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return delivered ? TRUE : FALSE;
    }
    HWND top = nullptr;
    {
        Lock held = lock();
        top = topLevelOf(hwnd);
    }
    if (!top) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    activateTopLevel(top, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    Lock held = lock();
    return state().active;
}
