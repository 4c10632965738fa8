/*
 * Creates pixel buffers, owns the one screen surface, made on first use and shared from then on,
 * and mixes colours channel by channel.
 */
#include "platform/gdi/surface.h"

namespace platform {

std::shared_ptr<Surface> makeSurface(int width, int height, uint32_t fill) {
    auto s = std::make_shared<Surface>();
    s->width = width > 0 ? width : 0;
    s->height = height > 0 ? height : 0;
    s->pixels.assign(static_cast<size_t>(s->width) * s->height, fill);
    return s;
}

const std::shared_ptr<Surface>& screenSurface() {
    static const std::shared_ptr<Surface> screen = makeSurface(SCREEN_WIDTH, SCREEN_HEIGHT, OPAQUE_ALPHA);
    return screen;
}

std::vector<uint32_t> copyScreen() {
    Surface& s = *screenSurface();
    std::lock_guard guard(s.lock);
    return s.pixels;
}

uint32_t blendPixel(uint32_t dst, uint32_t src, unsigned alpha) {
    if (alpha >= 255) return src | OPAQUE_ALPHA;
    if (alpha == 0) return dst;
    uint32_t out = OPAQUE_ALPHA;
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((dst >> shift) & 0xFF);
        int s = static_cast<int>((src >> shift) & 0xFF);
        // Division truncates towards zero, so the half added for rounding takes the sign of the
        // change. From 0 to 3 at alpha 128: (384 + 127) / 255 = 2; from 3 to 0 the change is -2,
        // giving 1.
        int v = d + ((s - d) * static_cast<int>(alpha) + (s > d ? 127 : -127)) / 255;
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

}  // namespace platform
