/*
 * Tracks which part of each window needs painting and hands out the DCs to paint it with.
 * InvalidateRect adds to a window's update region and UpdateWindow sends WM_PAINT while some of it
 * is left. BeginPaint takes the region out and returns a DC limited to it, which EndPaint removes;
 * GetDC returns the same kind of DC without that limit. The lock guards the window table and is
 * released before a message is sent.
 */
#include "platform/user/paint.h"

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/errors.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"

using namespace platform;
using namespace platform::wm;

namespace {

// Where a window DC draws: recomputed only when some window moved, hid, showed or restacked.
// `paintArea` (client coordinates) limits a BeginPaint DC to the update region it took.
HDC windowDc(HWND hwnd, std::shared_ptr<Region> paintArea) {
    // Lives as long as the DC's callback and is compared with the global generation at each use.
    // The starting value of all ones matches no generation reached in practice, so the first use
    // computes origin and clip.
    struct Cache {
        uint64_t generation = ~uint64_t{0};
        POINT origin{0, 0};
        Region clip;
    };
    auto cache = std::make_shared<Cache>();
    return createWindowDc([hwnd, paintArea, cache](DrawTarget& target) {
        Lock held = lock();
        Window* w = find(hwnd);
        if (!w) return false;
        if (cache->generation != state().generation) {
            RECT client = clientRectOnScreen(*w);
            cache->origin = POINT{client.left, client.top};
            cache->clip = visibleRegion(*w, Area::Client);
            if (paintArea) {
                // Works on a copy, because the offset would otherwise pile up at each
                // recomputation. With the client area at (100, 50), an update rectangle (0, 0, 20,
                // 10) becomes (100, 50, 120, 60) on the screen.
                Region area = *paintArea;
                area.offset(client.left, client.top);
                cache->clip.intersect(area);
            }
            cache->generation = state().generation;
        }
        target.surface = screenSurface();
        target.origin = cache->origin;
        target.clip = cache->clip;
        return !target.clip.empty();
    });
}

bool needsPaint(HWND hwnd) {
    Lock held = lock();
    Window* w = find(hwnd);
    return w && isShown(*w) && !w->update.empty();
}

std::vector<HWND> childrenOf(HWND hwnd) {
    Lock held = lock();
    Window* w = find(hwnd);
    return w ? w->children : std::vector<HWND>();
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Lock held = lock();
    if (!hwnd) {
        // Without a window, rect plays no part: each top-level window is invalidated over its
        // whole client area.
        for (HWND top : state().topLevels) {
            if (Window* w = find(top)) invalidate(*w, Region(clientRect(*w)), erase != FALSE, true);
        }
        return TRUE;
    }
    Window* w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    invalidate(*w, Region(rect ? *rect : clientRect(*w)), erase != FALSE, true);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (needsPaint(hwnd)) SendMessageW(hwnd, WM_PAINT, 0, 0);
    // The list is a copy, since a WM_PAINT handler may create or destroy children; a child gone by
    // then fails IsWindow and is not painted.
    for (HWND child : childrenOf(hwnd)) UpdateWindow(child);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    auto area = std::make_shared<Region>();
    bool erase = false;
    {
        Lock held = lock();
        Window* w = find(hwnd);
        if (!w || !paint) {
            SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        *area = w->update;
        erase = w->erase;
        // Emptied before any message goes out, so an area invalidated during painting stays for
        // the next paint.
        w->update.clear();
        w->erase = false;
    }
    HDC dc = windowDc(hwnd, area);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area->bounds();
    paint->fErase = FALSE;
    if (erase) paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !removeDc(paint->hdc)) return FALSE;
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return windowDc(hwnd, nullptr);
}

int ReleaseDC(HWND, HDC dc) { return removeDc(dc) ? 1 : 0; }
