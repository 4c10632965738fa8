/*
 * Gives the standard answer to messages that a window's own procedure passes on. Text, redraw and
 * brush requests look the window up under the window manager's lock. Calls that can run other
 * window procedures, such as SetFocus, DestroyWindow and SendMessageW, are made with that lock
 * released.
 */
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_pos.h"

using namespace platform;
using namespace platform::wm;

namespace {

LRESULT eraseWithClassBrush(HWND hwnd, HDC dc) {
    HBRUSH brush = nullptr;
    {
        Lock held = lock();
        Window* w = find(hwnd);
        // 0 tells the sender that the background was not erased.
        if (!w || !w->windowClass->background) return 0;
        // The handle is copied so that the drawing below happens after the lock is released.
        brush = w->windowClass->background;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    return FillRect(dc, &client, brush) ? 1 : 0;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_ACTIVATE: {
            if (LOWORD(wParam) == WA_INACTIVE) return 0;
            HWND focus = GetFocus();
            bool inside = false;
            {
                Lock held = lock();
                inside = focus && isInside(focus, hwnd);
            }
            // Focus already on the window or one of its descendants is kept, so activation does
            // not pull it away from a child control.
            if (!inside) SetFocus(hwnd);
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Even with nothing drawn, the pair is needed to clear the update region. nextMessage
            // makes WM_PAINT for as long as that region is not empty, so skipping it would bring
            // the message back endlessly.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return eraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_SETREDRAW: {
            Lock held = lock();
            // wParam FALSE turns redrawing off, any other value turns it on.
            if (Window* w = find(hwnd)) w->redrawOff = wParam == FALSE;
            return 0;
        }
        case WM_SETTEXT: {
            Lock held = lock();
            Window* w = find(hwnd);
            if (!w) return FALSE;
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            w->text = text ? std::u16string(text) : std::u16string();
            return TRUE;
        }
        case WM_GETTEXT: {
            auto buffer = reinterpret_cast<LPWSTR>(lParam);
            if (!buffer || wParam == 0) return 0;
            Lock held = lock();
            Window* w = find(hwnd);
            if (!w) return 0;
            // wParam counts the terminator: a 10-character text with wParam 5 copies 4 characters
            // and a null, and returns 4. The zero check above keeps the subtraction from wrapping.
            size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
            std::copy_n(w->text.begin(), n, buffer);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: {
            Lock held = lock();
            Window* w = find(hwnd);
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_MOUSEWHEEL:
            // The wheel climbs one parent at a time until some procedure handles it or a window
            // has no parent.
            if (HWND parent = GetParent(hwnd)) return SendMessageW(parent, message, wParam, lParam);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            // The stock brush matches the white text background set above, and stock objects need
            // no deleting by the caller.
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        default:
            return 0;
    }
}
