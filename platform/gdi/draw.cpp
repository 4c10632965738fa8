#include "platform/gdi/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

struct Span {
    LONG from = 0;
    LONG to = 0;  // exclusive; from >= to is an empty row
};

// The row spans of a rounded rectangle: each row of the box holds one span, with the corners
// cut along quarter ellipses of the corner size. A pixel belongs to the shape when its centre
// lies strictly inside the corner ellipse; doubled coordinates keep the arithmetic exact.
std::vector<Span> roundedRows(LONG left, LONG top, LONG right, LONG bottom, LONG cw, LONG ch) {
    std::vector<Span> rows(static_cast<size_t>(bottom - top));
    cw = std::clamp<LONG>(cw, 0, right - left);
    ch = std::clamp<LONG>(ch, 0, bottom - top);
    const int64_t w2 = int64_t{cw} * cw;
    const int64_t h2 = int64_t{ch} * ch;
    for (LONG y = top; y < bottom; ++y) {
        Span& s = rows[static_cast<size_t>(y - top)];
        int64_t yy = 2 * int64_t{y} + 1;
        int64_t dy = 0;
        if (yy < 2 * int64_t{top} + ch) dy = 2 * int64_t{top} + ch - yy;
        else if (yy > 2 * int64_t{bottom} - ch) dy = yy - (2 * int64_t{bottom} - ch);
        LONG inset = 0;
        if (dy > 0) {
            if (dy >= ch) continue;  // empty row
            int64_t centre = 2 * int64_t{left} + cw;
            int64_t limit = w2 * (h2 - dy * dy);
            while (inset < cw) {
                int64_t dx = centre - (2 * int64_t{left + inset} + 1);
                if (dx * dx * h2 < limit) break;
                ++inset;
            }
        }
        s.from = left + inset;
        s.to = right - inset;
    }
    return rows;
}

// Draws a shape given by its row spans: the pixels with a neighbour outside the shape get the
// pen, the rest the brush.
void drawRows(Canvas& canvas, LONG top, const std::vector<Span>& rows, const PenObject& pen,
              const BrushObject& brush) {
    auto row = [&](size_t i) { return i < rows.size() ? rows[i] : Span{}; };
    for (size_t i = 0; i < rows.size(); ++i) {
        Span s = rows[i];
        if (s.from >= s.to) continue;
        LONG y = top + static_cast<LONG>(i);
        if (pen.hollow) {
            if (!brush.hollow) canvas.span(y, s.from, s.to, brush.pixel);
            continue;
        }
        Span above = i == 0 ? Span{} : row(i - 1);
        Span below = row(i + 1);
        LONG innerFrom = std::max({s.from + 1, above.from, below.from});
        LONG innerTo = std::min({s.to - 1, above.to, below.to});
        if (innerFrom >= innerTo) {
            canvas.span(y, s.from, s.to, pen.pixel);
            continue;
        }
        canvas.span(y, s.from, innerFrom, pen.pixel);
        if (!brush.hollow) canvas.span(y, innerFrom, innerTo, brush.pixel);
        canvas.span(y, innerTo, s.to, pen.pixel);
    }
}

BOOL drawRounded(HDC handle, LONG left, LONG top, LONG right, LONG bottom, LONG cw, LONG ch, bool ellipse) {
    DrawScope scope(handle);
    if (!scope.known()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!scope.ok()) return TRUE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    DeviceContext& dc = scope.dc();
    if (dc.pen->hollow) {  // without an outline the shape is one pixel smaller
        --right;
        --bottom;
    }
    if (right <= left || bottom <= top) return TRUE;
    if (ellipse) {
        cw = right - left;
        ch = bottom - top;
    }
    drawRows(scope.canvas(), top, roundedRows(left, top, right, bottom, cw, ch), *dc.pen, *dc.brush);
    return TRUE;
}

// Bresenham's line from (x0, y0) towards (x1, y1), leaving out the end point.
void drawLine(Canvas& canvas, LONG x0, LONG y0, LONG x1, LONG y1, uint32_t pixel) {
    LONG dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    LONG sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    LONG err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        canvas.dot(x0, y0, pixel);
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Even-odd fill sampled where the outline's lines put their pixels: pixel (x, y) stands for
// the point (x, y), so the fill meets the outline along every edge (sampling half a pixel
// off leaves holes between them along edges that fall to the right).
void fillPolygon(Canvas& canvas, const POINT* p, int n, uint32_t pixel) {
    LONG minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    std::vector<double> xs;
    for (LONG y = minY; y < maxY; ++y) {
        const double yc = y;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            const POINT& a = p[i];
            const POINT& b = p[(i + 1) % n];
            if (a.y == b.y) continue;
            double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (yc < lo || yc >= hi) continue;
            xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixel x is inside when x lies in [xs[k], xs[k+1]).
            auto from = static_cast<LONG>(std::ceil(xs[k]));
            auto to = static_cast<LONG>(std::ceil(xs[k + 1]));
            canvas.span(y, from, to, pixel);
        }
    }
}

}  // namespace
}  // namespace platform

using namespace platform;

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    auto brush = findGdiObjectAs<BrushObject>(brushHandle, GdiObject::Kind::Brush);
    DrawScope scope(handle);
    if (!scope.known() || !brush || !rect) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (scope.ok() && !brush->hollow) scope.canvas().fill(*rect, brush->pixel);
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return drawRounded(dc, left, top, right, bottom, 0, 0, false);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    return drawRounded(dc, left, top, right, bottom, cornerWidth, cornerHeight, false);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return drawRounded(dc, left, top, right, bottom, 0, 0, true);
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    DrawScope scope(handle);
    if (!scope.known() || !points || count < 2) {
        SetLastError(scope.known() ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!scope.ok()) return TRUE;
    DeviceContext& dc = scope.dc();
    if (!dc.brush->hollow) fillPolygon(scope.canvas(), points, count, dc.brush->pixel);
    if (!dc.pen->hollow) {
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            drawLine(scope.canvas(), a.x, a.y, b.x, b.y, dc.pen->pixel);
        }
        scope.canvas().dot(points[0].x, points[0].y, dc.pen->pixel);  // a degenerate polygon still shows
    }
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    auto dc = findDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    DrawScope scope(handle);
    if (!scope.known()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DeviceContext& dc = scope.dc();
    if (scope.ok() && !dc.pen->hollow) drawLine(scope.canvas(), dc.position.x, dc.position.y, x, y, dc.pen->pixel);
    dc.position = POINT{x, y};
    return TRUE;
}
