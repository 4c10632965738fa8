#pragma once
// The scroll bars a list view and a tree view draw in their own client area: geometry, drawing
// and the stylus on them. Positions count units (rows or pixels): `pos` is the first unit in
// view, `page` how many are in view, `range` how many there are. Used inside platform/controls only.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"
#include "platform/types.h"

namespace platform::controls {

inline constexpr int scrollBarThickness = 13;

struct ScrollBar {
    bool vertical = true;
    RECT area{};  // empty when the bar is not shown
    int range = 0;
    int page = 0;
    int pos = 0;
};

int maxScrollPos(const ScrollBar& bar);
bool scrollBarShown(const ScrollBar& bar);
RECT thumbRect(const ScrollBar& bar);
void drawScrollBar(HDC dc, const ScrollBar& bar);

// A press on the bar at p: false when p is not on it. Otherwise `newPos` is where a press there
// scrolls to (a line with the arrows, a page beside the thumb, unchanged on the thumb) and
// `grab` is how far into the thumb it landed (-1 when not on the thumb).
bool pressScrollBar(const ScrollBar& bar, POINT p, int lineStep, int& newPos, int& grab);

// The position for the thumb dragged to p, held `grab` pixels into it.
int dragScrollBar(const ScrollBar& bar, POINT p, int grab);

// Where a WM_MOUSEWHEEL's wParam moves the bar: three units a notch, away from the user towards
// the first unit (not yet kept in range).
int wheelScrollPos(const ScrollBar& bar, WPARAM wParam);

}  // namespace platform::controls
