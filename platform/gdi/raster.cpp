/*
 * Writes pixels to a surface on behalf of a DC, adding the origin to turn DC coordinates into
 * surface ones and keeping writes inside the clip region. DrawScope finds the target, locks its
 * surface and then builds the canvas, so callers must check ok() before using canvas().
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace platform {

void Canvas::span(LONG y, LONG x0, LONG x1, uint32_t pixel) {
    LONG sy = y + origin_.y;
    for (const RECT& r : clip_.rects()) {
        if (sy < r.top || sy >= r.bottom) continue;
        // With origin x = 10, a span 0..20 against a clip rectangle 15..25 becomes 15..25, so 10
        // pixels are written.
        LONG a = std::max(x0 + origin_.x, r.left);
        LONG b = std::min(x1 + origin_.x, r.right);
        if (a >= b) continue;
        std::fill_n(&surface_.at(a, sy), b - a, pixel);
    }
}

void Canvas::fill(const RECT& r, uint32_t pixel) {
    for (LONG y = r.top; y < r.bottom; ++y) span(y, r.left, r.right, pixel);
}

bool Canvas::visible(LONG x, LONG y) const { return clip_.contains(x + origin_.x, y + origin_.y); }

void Canvas::dot(LONG x, LONG y, uint32_t pixel) {
    if (visible(x, y)) surface_.at(x + origin_.x, y + origin_.y) = pixel;
}

void Canvas::blend(LONG x, LONG y, uint32_t pixel, unsigned alpha) {
    if (alpha == 0 || !visible(x, y)) return;
    uint32_t& p = surface_.at(x + origin_.x, y + origin_.y);
    p = blendPixel(p, pixel, alpha);
}

void Canvas::image(LONG x, LONG y, const Surface& img, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j) {
        int iy = sy + j;
        if (iy < 0 || iy >= img.height) continue;
        for (int i = 0; i < w; ++i) {
            int ix = sx + i;
            if (ix < 0 || ix >= img.width) continue;
            uint32_t p = img.pixels[static_cast<size_t>(iy) * img.width + ix];
            blend(x + i, y + j, p, p >> 24);
        }
    }
}

uint32_t Canvas::read(LONG x, LONG y) const { return surface_.at(x + origin_.x, y + origin_.y); }

DrawScope::DrawScope(HDC handle) : dc_(findDc(handle)) {
    if (!dc_ || !resolveTarget(*dc_, target_)) return;
    hold_ = std::unique_lock(target_.surface->lock);
    canvas_ = std::make_unique<Canvas>(*target_.surface, target_.clip, target_.origin);
}

DrawScope::~DrawScope() {
    // Members are destroyed after this body, so the count rises while the surface is still locked.
    // It rises even if no pixel was changed.
    if (canvas_) target_.surface->generation.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
