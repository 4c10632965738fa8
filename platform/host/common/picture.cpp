/*
 * Composes the picture on a private copy of the framebuffer, so the hourglass and the ring never
 * get into the screen surface itself. The ring is drawn last and covers the hourglass where they
 * meet. With the display off, neither is drawn.
 */
#include "platform/host/common/picture.h"

#include <cmath>

#include "platform/gdi/escape.h"
#include "platform/gdi/surface.h"
#include "platform/shell/gesture.h"
#include "platform/user/cursor.h"

namespace platform {
namespace {

// Drops pixels outside the screen, which a ring near the border produces.
void put(std::vector<uint32_t>& p, int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT) p[static_cast<size_t>(y) * SCREEN_WIDTH + x] = c;
}

// An hourglass 15 x 21 in the middle of the screen: a black outline with sand in the lower half.
void drawHourglass(std::vector<uint32_t>& p) {
    const int left = SCREEN_WIDTH / 2 - 7, top = SCREEN_HEIGHT / 2 - 10;
    for (int y = 0; y < 21; ++y) {
        // Half the row's width: 7 at y = 0, 1 at y = 10 and 7 again at y = 20, giving rows of 15,
        // 3 and 15 pixels.
        int half = y <= 10 ? 7 - (y * 6) / 10 : 1 + ((y - 10) * 6) / 10;
        for (int x = 7 - half; x <= 7 + half; ++x) {
            bool edge = y == 0 || y == 20 || x == 7 - half || x == 7 + half;
            uint32_t c = edge ? 0x000000 : (y > 13 || (y > 8 && y < 12 && x == 7)) ? 0xD0A040 : 0xFFFFFF;
            put(p, left + x, top + y, c);
        }
    }
}

// Dots on a circle around the stylus, lit one by one while the hold lasts.
void drawRing(std::vector<uint32_t>& p, const GestureRing& ring) {
    const double pi = 3.14159265358979;
    for (int i = 0; i < ring.dots; ++i) {
        // Starts at the top and steps 45 degrees clockwise, since y grows downwards: dot 0 lies at
        // (0, -14), dot 2 at (14, 0).
        double a = -pi / 2 + i * pi / 4;
        int cx = ring.at.x + static_cast<int>(std::lround(14 * std::cos(a)));
        int cy = ring.at.y + static_cast<int>(std::lround(14 * std::sin(a)));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) put(p, cx + dx, cy + dy, 0xD02020);
        }
    }
}

}  // namespace

std::vector<uint32_t> shownPicture() {
    std::vector<uint32_t> p = copyScreen();
    if (!displayPoweredOn()) {
        p.assign(p.size(), 0);
        return p;
    }
    for (uint32_t& px : p) px &= 0x00FFFFFF;
    if (waitCursorShown()) drawHourglass(p);
    GestureRing ring = gestureRing();
    if (ring.shown) drawRing(p, ring);
    return p;
}

uint64_t pictureGeneration() { return screenSurface()->generation.load(std::memory_order_relaxed); }

}  // namespace platform
