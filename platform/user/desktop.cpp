/*
 * Fills the parts of the screen given by a region with one fixed colour, writing straight into the
 * screen surface under its lock. The generation is raised once, after all rectangles are done.
 */
#include "platform/user/desktop.h"

#include <algorithm>

#include "platform/gdi/surface.h"

namespace platform {

namespace {
constexpr COLORREF desktopColour = RGB(40, 48, 64);
}

void paintDesktop(const Region& area) {
    if (area.empty()) return;
    Surface& screen = *screenSurface();
    std::lock_guard guard(screen.lock);
    uint32_t pixel = pixelFromColour(desktopColour);
    for (const RECT& r : area.rects()) {
        // Clipped because the fill writes raw pixels; a rectangle wholly off the top or bottom
        // leaves no rows to draw.
        RECT c = intersectRects(r, RECT{0, 0, screen.width, screen.height});
        for (LONG y = c.top; y < c.bottom; ++y) std::fill_n(&screen.at(c.left, y), c.right - c.left, pixel);
    }
    screen.generation.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
