/*
 * Changes a window's rectangle, place in the stacking order and visibility, and converts between
 * client and screen coordinates. Showing and moving both go through SetWindowPos, which updates
 * the shared state and gathers repaints under the window manager's lock, then releases it before
 * focus, activation and WM_SIZE are dealt with. That order matters because those steps can run
 * window procedures, and the lock is not recursive. The rectangle queries share one helper that
 * checks the arguments under the same lock.
 */
#include "platform/user/window_pos.h"

#include <algorithm>

#include "platform/kernel/errors.h"
#include "platform/user/activation.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"

using namespace platform;
using namespace platform::wm;

namespace {

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Moves a window within its parent's children or among the top-level windows; true when its
// place changed.
bool restack(Window& w, HWND insertAfter) {
    if (w.parent) {
        auto& order = find(w.parent)->children;
        auto before = std::find(order.begin(), order.end(), w.handle) - order.begin();
        order.erase(order.begin() + before);
        // HWND_TOP and the topmost values match no child handle, so they fall through to the last
        // branch and put the child in front.
        if (insertAfter == HWND_BOTTOM) {
            order.push_back(w.handle);
        } else if (auto it = std::find(order.begin(), order.end(), insertAfter); it != order.end()) {
            order.insert(it + 1, w.handle);
        } else {
            order.insert(order.begin(), w.handle);
        }
        return std::find(order.begin(), order.end(), w.handle) - order.begin() != before;
    }
    auto& order = state().topLevels;
    auto before = std::find(order.begin(), order.end(), w.handle) - order.begin();
    if (insertAfter == HWND_TOPMOST) {
        bool was = (w.exStyle & WS_EX_TOPMOST) != 0;
        w.exStyle |= WS_EX_TOPMOST;
        // Becoming topmost counts as a change even when the window keeps its place in the list.
        return raiseTopLevel(w.handle) || !was;
    }
    if (insertAfter == HWND_NOTOPMOST) {
        if (!(w.exStyle & WS_EX_TOPMOST)) return false;
        // The flag must be cleared before raising, because the band is read from it; the window
        // then lands on top of the ordinary ones.
        w.exStyle &= ~WS_EX_TOPMOST;
        raiseTopLevel(w.handle);
        return true;
    }
    if (insertAfter == HWND_TOP) return raiseTopLevel(w.handle);
    order.erase(order.begin() + before);
    auto it = order.end();
    if (insertAfter == HWND_BOTTOM) {
        // Last place of its own band.
        int band = bandOf(w);
        // The first window of a lower band marks the end of this one. In [T, A, B] with only T
        // topmost, sending T to the bottom puts it back in front of A, so nothing changed.
        it = std::find_if(order.begin(), order.end(), [&](HWND other) {
            Window* o = find(other);
            return o && bandOf(*o) < band;
        });
    } else if (Window* sibling = find(insertAfter); sibling && bandOf(*sibling) == bandOf(w)) {
        it = std::find(order.begin(), order.end(), insertAfter) + 1;
    } else {
        // A sibling of another band would break the band order, and a dead one gives no place, so
        // the window returns to its old index.
        order.insert(order.begin() + before, w.handle);
        return false;
    }
    order.insert(it, w.handle);
    return std::find(order.begin(), order.end(), w.handle) - order.begin() != before;
}

// Forgets pending painting for the whole tree; becoming visible again invalidates it afresh.
void dropUpdates(Window& w) {
    w.update.clear();
    w.erase = false;
    w.frameDirty = false;
    for (HWND child : w.children) {
        if (Window* c = find(child)) dropUpdates(*c);
    }
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    bool hiding = false, activate = false, resized = false;
    RECT client{};
    {
        Lock held = lock();
        Window* w = find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Visibility and screen rectangle are taken before any change, since they tell what the
        // window used to cover.
        bool wasShown = isShown(*w);
        RECT oldScreen = windowRectOnScreen(*w);
        RECT r = w->rect;
        if (!(flags & SWP_NOMOVE)) r = offsetRect(r, x - r.left, y - r.top);
        // Sizing starts from the corner already moved, and negative sizes become 0: (10, 10, 60,
        // 40) moved to (20, 20) with size 30 by -5 ends as (20, 20, 50, 20).
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + std::max(width, 0);
            r.bottom = r.top + std::max(height, 0);
        }
        resized = (r.right - r.left) != (w->rect.right - w->rect.left) || (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
        bool moved = !sameRect(r, w->rect);
        w->rect = r;
        bool restacked = !(flags & SWP_NOZORDER) && restack(*w, insertAfter);
        // Hiding is applied second, so it wins when both flags are given.
        if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
        bool nowShown = isShown(*w);
        if (moved || restacked || wasShown != nowShown) changed();
        if (!(flags & SWP_NOREDRAW)) {
            // `moved` compares all four edges, so a change of size alone also exposes the old
            // area. The window itself is excepted here and invalidated as a whole on the next
            // line.
            if (wasShown && (moved || restacked || !nowShown)) exposeScreen(oldScreen, hwnd);
            if (nowShown && (moved || restacked || !wasShown)) invalidateAll(*w);
        }
        if (!nowShown) dropUpdates(*w);
        hiding = wasShown && !nowShown;
        activate = !(flags & SWP_NOACTIVATE) && !w->parent && !w->system && nowShown && state().active != hwnd;
        // Copied while locked, because `w` may be gone once the lock is released.
        client = clientRect(*w);
    }
    if (hiding) moveFocusAway(hwnd, true);
    if (activate) activateTopLevel(hwnd, WA_ACTIVE);
    if (resized) {
        // Carries the client size, not the window size, width in the low word: 240 by 320 gives
        // 0x014000F0. Hidden windows get it too.
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    LONG_PTR style = GetWindowLongW(hwnd, GWL_STYLE);
    if (!IsWindow(hwnd)) return FALSE;
    // Reads the window's own style bit before the change, so a child of a hidden parent can still
    // count as visible.
    BOOL wasVisible = (style & WS_VISIBLE) ? TRUE : FALSE;
    UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    switch (command) {
        case SW_HIDE: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_HIDEWINDOW | SWP_NOACTIVATE); break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | SWP_NOACTIVATE); break;
        default: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_SHOWWINDOW); break;
    }
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// Runs `fill` with the lock held, so it may use only helpers that expect that and must not lock
// again. A bad window is reported ahead of a null output pointer.
template <class F>
BOOL withWindowRect(HWND hwnd, void* out, F&& fill) {
    Lock held = lock();
    Window* w = find(hwnd);
    if (!w || !out) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    fill(*w);
    return TRUE;
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    return withWindowRect(hwnd, rect, [&](Window& w) { *rect = windowRectOnScreen(w); });
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    return withWindowRect(hwnd, rect, [&](Window& w) { *rect = clientRect(w); });
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    return withWindowRect(hwnd, point, [&](Window& w) {
        // Uses the client origin, so a bordered child's one-pixel frame is included in the shift.
        RECT c = clientRectOnScreen(w);
        point->x += c.left;
        point->y += c.top;
    });
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    return withWindowRect(hwnd, point, [&](Window& w) {
        RECT c = clientRectOnScreen(w);
        point->x -= c.left;
        point->y -= c.top;
    });
}
