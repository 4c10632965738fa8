#pragma once
// A set of pixels kept as non-overlapping rectangles: clip areas and update areas.
// Used inside platform/ only.

#include <vector>

#include "platform/gdi/geometry.h"

namespace platform {

bool rectEmpty(const RECT& r);
RECT intersectRects(const RECT& a, const RECT& b);  // empty rectangle (all zero) when disjoint
RECT offsetRect(const RECT& r, LONG dx, LONG dy);
bool rectContains(const RECT& r, LONG x, LONG y);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { add(r); }

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    void clear() { rects_.clear(); }

    void add(const RECT& r);        // union with r
    void add(const Region& other);  // union with another region
    void subtract(const RECT& r);   // remove r
    void intersect(const RECT& r);  // keep only what lies inside r
    void intersect(const Region& other);
    void offset(LONG dx, LONG dy);
    bool contains(LONG x, LONG y) const;
    bool intersects(const RECT& r) const;
    RECT bounds() const;  // the smallest rectangle around the region, all zero when empty

private:
    std::vector<RECT> rects_;
};

}  // namespace platform
