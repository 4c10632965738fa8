/*
 * Gives tests a thin layer over the platform's input queue, clock and screen. The input calls only
 * forward to the platform, so their effect shows once messages are pumped with runFor or another
 * thread has caught up with settle. Pictures are then read from the framebuffer or from the
 * composed screen.
 */
#include "platform/host/headless/headless.h"

#include <mutex>

#include "platform/gdi/png_io.h"
#include "platform/gdi/surface.h"
#include "platform/host/common/named_keys.h"
#include "platform/host/common/picture.h"
#include "platform/host/common/script.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/dispatch.h"
#include "platform/user/input.h"

namespace platform::headless {

void tap(int x, int y) {
    stylusDown(x, y);
    stylusUp(x, y);
}
void down(int x, int y) { stylusDown(x, y); }
void move(int x, int y) { stylusMove(x, y); }
void up(int x, int y) { stylusUp(x, y); }

bool key(const std::string& name) { return pressNamedKey(name); }

void type(const std::string& text) {
    for (char16_t c : toUtf16(text)) typeCharacter(c);
}

void runFor(DWORD milliseconds) { pumpFor(milliseconds); }

bool settle(DWORD realMilliseconds) { return waitUntilIdle(realMilliseconds); }

COLORREF pixel(int x, int y) {
    // Out of range gives 0, which is also the value of black.
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    Surface& s = *screenSurface();
    // The lock keeps drawing on another thread out while the pixel is read.
    std::lock_guard guard(s.lock);
    return colourFromPixel(s.at(x, y));
}

COLORREF shownPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    // Rows lie one after another: (3, 2) is at 2 * SCREEN_WIDTH + 3.
    return colourFromPixel(shownPicture()[static_cast<size_t>(y) * SCREEN_WIDTH + x]);
}

bool savePng(const std::string& path) {
    std::vector<uint32_t> picture = shownPicture();
    // Unqualified, the name would find this namespace's own savePng.
    return platform::savePng(path, picture.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
}

}  // namespace platform::headless
