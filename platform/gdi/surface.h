#pragma once
// Pixel surfaces: the screen's framebuffer and the pixels of bitmaps, icons and image lists.
// Pixels are 0xAARRGGBB; alpha only matters for icons and masked images, the screen ignores it.
// Used inside platform/ only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/geometry.h"

namespace platform {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Held while drawing into the surface or copying out of it (the SDL host reads the screen
    // from its own thread).
    std::mutex lock;
    // Counts changes, so a host can tell whether the picture needs presenting again.
    std::atomic<uint64_t> generation{0};

    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::shared_ptr<Surface> makeSurface(int width, int height, uint32_t fill);

// The 240 x 320 framebuffer the screen shows.
const std::shared_ptr<Surface>& screenSurface();

// A copy of the framebuffer, taken under its lock.
std::vector<uint32_t> copyScreen();

inline constexpr uint32_t OPAQUE_ALPHA = 0xFF000000u;

inline uint32_t pixelFromColour(COLORREF c) {
    return OPAQUE_ALPHA | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

inline COLORREF colourFromPixel(uint32_t p) {
    return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF), static_cast<BYTE>(p & 0xFF));
}

// dst moved towards src by alpha/255, per colour channel; the result is opaque.
uint32_t blendPixel(uint32_t dst, uint32_t src, unsigned alpha);

}  // namespace platform
