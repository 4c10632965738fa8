#pragma once
// Pixel writing through a DC: resolves where the DC draws, holds the surface while drawing and
// clips every pixel. Used inside platform/ only.

#include <mutex>

#include "platform/gdi/gdi_internal.h"

namespace platform {

// Coordinates given to a Canvas are the DC's own (logical) ones.
class Canvas {
public:
    Canvas(Surface& surface, const Region& clip, POINT origin) : surface_(surface), clip_(clip), origin_(origin) {}

    void span(LONG y, LONG x0, LONG x1, uint32_t pixel);  // pixels x0 <= x < x1 of row y
    void fill(const RECT& r, uint32_t pixel);
    void dot(LONG x, LONG y, uint32_t pixel);
    void blend(LONG x, LONG y, uint32_t pixel, unsigned alpha);  // alpha 0..255
    bool visible(LONG x, LONG y) const;
    uint32_t read(LONG x, LONG y) const;  // caller checks visible()
    // Draws w x h pixels of `image` from (sx, sy) at (x, y), blended by their alpha.
    void image(LONG x, LONG y, const Surface& image, int sx, int sy, int w, int h);

private:
    Surface& surface_;
    const Region& clip_;
    POINT origin_;
};

// Opens a DC for drawing: on success dc() and canvas() are usable until the scope ends, and the
// surface counts one change. A DC that has nowhere to draw (hidden window, bad handle) gives
// ok() == false; `known` then says whether the handle itself was good.
class DrawScope {
public:
    explicit DrawScope(HDC handle);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

    bool ok() const { return canvas_ != nullptr; }
    bool known() const { return dc_ != nullptr; }
    DeviceContext& dc() { return *dc_; }
    Canvas& canvas() { return *canvas_; }

private:
    std::shared_ptr<DeviceContext> dc_;
    DrawTarget target_;
    std::unique_lock<std::mutex> hold_;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace platform
