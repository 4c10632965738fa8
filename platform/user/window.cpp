/*
 * Creates, finds, changes and destroys windows, recorded in one shared state: a table from handle
 * to window, a list of top-level windows and a table of classes. A class must be registered before
 * createWindow can enter a window under the lock; WM_CREATE, WM_SIZE and showing follow.
 * DestroyWindow sends WM_DESTROY down the tree before forget drops the entries. The lock is let go
 * before each SendMessageW, because procedures call these functions again, so a Window pointer
 * must be looked up anew afterwards.
 */
#include "platform/user/window.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/kernel/errors.h"
#include "platform/user/activation.h"
#include "platform/user/message_queue.h"
#include "platform/user/other_processes.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_pos.h"

using namespace platform;
using namespace platform::wm;

namespace {

std::u16string_view view(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

HWND createWindow(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, RECT rect, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID parameter, bool system) {
    HWND hwnd = nullptr;
    {
        Lock held = lock();
        State& s = state();
        auto cls = s.classes.find(foldCase(view(className)));
        if (cls == s.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // parent counts only with WS_CHILD. For any other style it is not looked up and GetParent
        // gives null, although WM_CREATE still receives it in hwndParent.
        Window* parentWindow = (style & WS_CHILD) ? find(parent) : nullptr;
        if ((style & WS_CHILD) && !parentWindow) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        auto w = std::make_shared<Window>();
        hwnd = reinterpret_cast<HWND>(s.nextHandle);
        s.nextHandle += 4;
        w->handle = hwnd;
        w->windowClass = cls->second;
        w->procedure = cls->second->procedure;
        w->style = style & ~WS_VISIBLE;  // shown below, once WM_CREATE has accepted the window
        w->exStyle = exStyle;
        w->parent = parentWindow ? parent : nullptr;
        w->rect = rect;
        w->text = std::u16string(view(title));
        w->id = parentWindow ? reinterpret_cast<UINT_PTR>(menu) : 0;
        // Rounds the byte count up to 8-byte slots: 12 gives (12 + 7) / 8 = 2 slots, at offsets 0
        // and 8; a negative count gives none.
        w->extra.assign(static_cast<size_t>(std::max(cls->second->windowExtra, 0) + 7) / 8, 0);
        w->instance = instance;
        w->queue = queueOfThisThread(held);
        w->system = system;
        w->serial = s.nextSerial++;
        s.windows[hwnd] = w;
        if (parentWindow) {
            // Newest first, so of two children with the same id GetDlgItem finds the later one
            // while this order stands.
            parentWindow->children.insert(parentWindow->children.begin(), hwnd);
        } else {
            s.topLevels.push_back(hwnd);
            raiseTopLevel(hwnd);
        }
        changed();
    }
    CREATESTRUCTW cs{parameter,  instance, menu,  parent,     static_cast<int>(rect.bottom - rect.top),
                     static_cast<int>(rect.right - rect.left),   static_cast<int>(rect.top),
                     static_cast<int>(rect.left), static_cast<LONG>(style), title, className, exStyle};
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        // Set after DestroyWindow, whose own calls may overwrite the last error.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Read now instead of taken from rect, because the WM_CREATE handler may have resized the
    // window. WM_SIZE goes out even when the window stays hidden.
    RECT client{};
    GetClientRect(hwnd, &client);
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    if (style & WS_VISIBLE) {
        // A child or one of the platform's own windows appears without taking activation from the
        // window in use.
        UINT noActivate = (system || (style & WS_CHILD)) ? SWP_NOACTIVATE : 0;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | noActivate);
    }
    if (!system && !(style & WS_CHILD)) answerOtherProcesses();
    return hwnd;
}

// Sends WM_DESTROY to the window first and to its descendants after it. The child list is read
// once the parent's handler has returned, so children it destroyed itself are not visited, and is
// copied because the loop runs without the lock.
void sendDestroy(HWND hwnd) {
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Lock held = lock();
        if (Window* w = find(hwnd)) children = w->children;
    }
    for (HWND child : children) sendDestroy(child);
}

// Removes a window and its descendants from the shared state; the caller holds the lock. It sends
// no messages, so sendDestroy has to come first.
void forget(HWND hwnd) {
    State& s = state();
    Window* w = find(hwnd);
    if (!w) return;
    // Loops over a copy, as each forget erases that child from w->children.
    for (HWND child : std::vector<HWND>(w->children)) forget(child);
    // A timer left in the queue would go on naming a handle that is no longer a window.
    auto& timers = w->queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.grab == hwnd) s.grab = nullptr;
    if (s.stylus.capture == hwnd) s.stylus.capture = nullptr;
    if (Window* parent = find(w->parent)) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), hwnd), s.topLevels.end());
    s.windows.erase(hwnd);
}

// Runs `read` on the live window under the lock; `fallback` (and ERROR_INVALID_WINDOW_HANDLE)
// when the handle is not a window.
template <class T, class F>
T withWindow(HWND hwnd, T fallback, F&& read) {
    // Held while read runs, so that the Window cannot vanish meanwhile; read therefore must not
    // send messages.
    Lock held = lock();
    Window* w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return fallback;
    }
    return read(*w);
}

}  // namespace

namespace platform::wm {

// The final true marks a platform window: it is shown without activation and does not start the
// answering to other processes. The parameter reaches WM_CREATE as lpCreateParams.
HWND createSystemWindow(LPCWSTR className, const RECT& r, LPVOID parameter) {
    return createWindow(0, className, u"", WS_POPUP | WS_VISIBLE, r, nullptr, nullptr, nullptr, parameter, true);
}

}  // namespace platform::wm

ATOM RegisterClassW(const WNDCLASSW* c) {
    if (!c || !c->lpfnWndProc || !c->lpszClassName || !c->lpszClassName[0] || IS_INTRESOURCE(c->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Lock held = lock();
    State& s = state();
    std::u16string key = foldCase(c->lpszClassName);
    if (s.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = c->lpszClassName;
    cls->style = c->style;
    cls->procedure = c->lpfnWndProc;
    cls->windowExtra = c->cbWndExtra;
    cls->instance = c->hInstance;
    cls->background = c->hbrBackground;
    s.classes[key] = cls;
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    // A negative size counts as 0: x = 10 with width -5 gives left and right 10.
    RECT r{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    return createWindow(exStyle, className, title, style, r, parent, menu, instance, parameter, false);
}

BOOL DestroyWindow(HWND hwnd) {
    {
        Lock held = lock();
        Window* w = find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->queue != queueOfThisThread(held)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A WM_DESTROY handler may call DestroyWindow on the same window; the flag ends that
        // second call here, before the messages go out twice.
        if (w->destroying) return TRUE;
        w->destroying = true;
    }
    moveFocusAway(hwnd, true);
    sendDestroy(hwnd);
    Lock held = lock();
    // Looked up again, since handlers ran without the lock. The screen area is exposed before
    // forget, while the window's rectangle can still be read.
    if (Window* w = find(hwnd)) {
        if (isShown(*w)) exposeScreen(windowRectOnScreen(*w), hwnd);
        forget(hwnd);
        changed();
    }
    return TRUE;
}

namespace platform::wm {

// A null className or title matches anything. Class names ignore case, titles must match exactly,
// and the first match in topLevels order wins; windows being destroyed are passed over.
HWND findWindowHere(LPCWSTR className, LPCWSTR title) {
    Lock held = lock();
    std::u16string wanted = className ? foldCase(className) : std::u16string();
    for (HWND hwnd : state().topLevels) {
        Window* w = find(hwnd);
        if (!w || w->destroying) continue;
        if (className && foldCase(w->windowClass->name) != wanted) continue;
        if (title && w->text != title) continue;
        return hwnd;
    }
    return nullptr;
}

}  // namespace platform::wm

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    if (HWND here = findWindowHere(className, title)) return here;
    return findWindowElsewhere(className, title);
}

BOOL IsWindow(HWND hwnd) {
    Lock held = lock();
    return find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) { return withWindow(hwnd, FALSE, [](Window& w) { return isShown(w) ? TRUE : FALSE; }); }

BOOL IsWindowEnabled(HWND hwnd) {
    return withWindow(hwnd, FALSE, [](Window& w) { return (w.style & WS_DISABLED) ? FALSE : TRUE; });
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    BOOL wasDisabled = withWindow(hwnd, FALSE, [&](Window& w) {
        BOOL before = (w.style & WS_DISABLED) ? TRUE : FALSE;
        if (enable) w.style &= ~WS_DISABLED;
        else w.style |= WS_DISABLED;
        return before;
    });
    if (!enable) moveFocusAway(hwnd, false);
    // For a live window this holds only when the state changed: disabled before and enabling now,
    // or enabled before and disabling now. Enabling an enabled window sends nothing.
    if ((wasDisabled != FALSE) == (enable != FALSE)) SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

HWND GetParent(HWND hwnd) { return withWindow(hwnd, static_cast<HWND>(nullptr), [](Window& w) { return w.parent; }); }

int GetDlgCtrlID(HWND hwnd) { return withWindow(hwnd, 0, [](Window& w) { return static_cast<int>(w.id); }); }

HWND GetDlgItem(HWND parent, int id) {
    return withWindow(parent, static_cast<HWND>(nullptr), [&](Window& w) -> HWND {
        for (HWND child : w.children) {
            Window* c = find(child);
            if (c && c->id == static_cast<UINT_PTR>(id)) return child;
        }
        return nullptr;
    });
}

LONG_PTR GetWindowLongW(HWND hwnd, int index) {
    return withWindow(hwnd, LONG_PTR{0}, [&](Window& w) -> LONG_PTR {
        switch (index) {
            case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w.procedure);
            case GWL_ID: return static_cast<LONG_PTR>(w.id);
            case GWL_STYLE: return static_cast<LONG_PTR>(w.style);
            case GWL_EXSTYLE: return static_cast<LONG_PTR>(w.exStyle);
            case GWL_USERDATA: return w.userData;
            default: break;
        }
        // Only whole slots count: with two slots, 0 and 8 work while 4 and 16 fail. Zero can be a
        // stored value too, so the last error is what tells a failure.
        if (index >= 0 && index % 8 == 0 && static_cast<size_t>(index / 8) < w.extra.size()) return w.extra[index / 8];
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    });
}

LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value) {
    return withWindow(hwnd, LONG_PTR{0}, [&](Window& w) -> LONG_PTR {
        switch (index) {
            case GWL_WNDPROC: {
                if (!value) break;
                auto previous = reinterpret_cast<LONG_PTR>(w.procedure);
                w.procedure = reinterpret_cast<WNDPROC>(value);
                return previous;
            }
            case GWL_ID: return static_cast<LONG_PTR>(std::exchange(w.id, static_cast<UINT_PTR>(value)));
            case GWL_STYLE: {
                // Visibility changes only through ShowWindow and SetWindowPos.
                DWORD previous = w.style;
                w.style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (previous & WS_VISIBLE);
                // Bits such as WS_CLIPCHILDREN alter what a window DC may draw on, so a style
                // change is announced as a change of layout is.
                changed();
                return static_cast<LONG_PTR>(previous);
            }
            case GWL_EXSTYLE: return static_cast<LONG_PTR>(std::exchange(w.exStyle, static_cast<DWORD>(value)));
            case GWL_USERDATA: return std::exchange(w.userData, value);
            default:
                if (index >= 0 && index % 8 == 0 && static_cast<size_t>(index / 8) < w.extra.size()) {
                    return std::exchange(w.extra[index / 8], value);
                }
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    });
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window's procedure, which may handle the text its own way; null is sent as
    // an empty string so that the handler gets a valid pointer.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // Leaves an empty string in the buffer if the procedure ignores WM_GETTEXT.
    buffer[0] = 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

namespace platform {

// Fills in the caller's header and returns the parent's answer to WM_NOTIFY. Parent and id are
// copied out under the lock, as the Window may be gone once it is released. The result is 0 when
// the control has gone, has no parent, or the header is null.
LRESULT sendNotify(HWND control, UINT code, NMHDR* header) {
    HWND parent = nullptr;
    UINT_PTR id = 0;
    {
        Lock held = lock();
        Window* w = find(control);
        if (!w) return 0;
        parent = w->parent;
        id = w->id;
    }
    if (!parent || !header) return 0;
    header->hwndFrom = control;
    header->idFrom = id;
    header->code = code;
    return SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(header));
}

}  // namespace platform
