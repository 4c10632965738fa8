/*
 * Does rectangle arithmetic and, on top of it, keeps a set of pixels as a list of rectangles.
 * Right and bottom edges are exclusive, so rectangles that merely touch do not overlap. Adding
 * cuts the new area out of the list before appending it, which keeps the rectangles disjoint;
 * intersecting preserves this, since parts of disjoint rectangles are disjoint too. Pieces are not
 * merged again, so repeated cuts can lengthen the list.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace platform {

bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT intersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}

RECT offsetRect(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool rectContains(const RECT& r, LONG x, LONG y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void Region::add(const RECT& r) {
    if (rectEmpty(r)) return;
    // Clearing the area first means no pixel ends up in two rectangles, even when r is already
    // partly or wholly covered.
    subtract(r);
    rects_.push_back(r);
}

void Region::add(const Region& other) {
    for (const RECT& r : other.rects_) add(r);
}

// Each rectangle that overlaps r is split into the (up to four) pieces outside it.
void Region::subtract(const RECT& cut) {
    if (rectEmpty(cut)) return;
    std::vector<RECT> out;
    out.reserve(rects_.size() + 4);
    for (const RECT& r : rects_) {
        RECT common = intersectRects(r, cut);
        if (rectEmpty(common)) {
            out.push_back(r);
            continue;
        }
        // The pieces above and below take r's full width, those at the sides only the height of
        // the overlap, so no two share a pixel. Cutting {3,4,6,8} from {0,0,10,10} leaves
        // {0,0,10,4}, {0,8,10,10}, {0,4,3,8} and {6,4,10,8}.
        if (r.top < common.top) out.push_back(RECT{r.left, r.top, r.right, common.top});
        if (common.bottom < r.bottom) out.push_back(RECT{r.left, common.bottom, r.right, r.bottom});
        if (r.left < common.left) out.push_back(RECT{r.left, common.top, common.left, common.bottom});
        if (common.right < r.right) out.push_back(RECT{common.right, common.top, r.right, common.bottom});
    }
    rects_.swap(out);
}

void Region::intersect(const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& own : rects_) {
        RECT common = intersectRects(own, r);
        if (!rectEmpty(common)) out.push_back(common);
    }
    rects_.swap(out);
}

void Region::intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& a : rects_) {
        for (const RECT& b : other.rects_) {
            RECT common = intersectRects(a, b);
            if (!rectEmpty(common)) out.push_back(common);
        }
    }
    rects_.swap(out);
}

void Region::offset(LONG dx, LONG dy) {
    for (RECT& r : rects_) r = offsetRect(r, dx, dy);
}

bool Region::contains(LONG x, LONG y) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return rectContains(r, x, y); });
}

bool Region::intersects(const RECT& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& own) { return !rectEmpty(intersectRects(own, r)); });
}

RECT Region::bounds() const {
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    // Starting from a real rectangle, not from zeros, keeps the origin from being drawn into the
    // bounds.
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

}  // namespace platform
