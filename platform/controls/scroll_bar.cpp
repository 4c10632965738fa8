/*
 * Works out the arrows, track and thumb of a bar from its area, range, page and position each time
 * they are needed, storing nothing. Drawing, pressing and dragging share these calculations, so a
 * press is judged against the same thumb that was drawn. The bar is never changed here: new
 * positions go back to the caller, who must store them.
 */
#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"

namespace platform::controls {
namespace {

constexpr int minimumThumb = 8;

// Along the bar: where its track (between the arrows) starts and how long it is.
struct Track {
    int start;
    int length;
};

int lengthOf(const ScrollBar& bar) {
    return bar.vertical ? bar.area.bottom - bar.area.top : bar.area.right - bar.area.left;
}

int startOf(const ScrollBar& bar) { return bar.vertical ? bar.area.top : bar.area.left; }

int along(const ScrollBar& bar, POINT p) { return bar.vertical ? p.y : p.x; }

Track trackOf(const ScrollBar& bar) {
    // The arrows shrink to half the bar when it is short: a length of 100 gives two arrows of 13
    // and a track of 74, a length of 20 two arrows of 10 and no track.
    int arrow = std::min(scrollBarThickness, lengthOf(bar) / 2);
    return Track{startOf(bar) + arrow, std::max(0, lengthOf(bar) - 2 * arrow)};
}

// The thumb's share of the track is page / range: with a track of 74, page 25 and range 100 it is
// 18 pixels. A page of 10 would give 7, raised to the minimum of 8. The lower limit is itself cut
// to the track length, because std::clamp needs its limits in order.
int thumbLength(const ScrollBar& bar, const Track& track) {
    if (bar.range <= 0) return track.length;
    long long len = static_cast<long long>(track.length) * bar.page / bar.range;
    return static_cast<int>(std::clamp<long long>(len, std::min(minimumThumb, track.length), track.length));
}

// Spreads the positions over the room the thumb leaves. With track 74, thumb 18 and a last
// position of 75, the room is 56: position 30 lies 22 pixels in, and position 75 puts the thumb's
// end on the track's end.
int thumbStart(const ScrollBar& bar, const Track& track) {
    int maxPos = maxScrollPos(bar);
    if (maxPos == 0) return track.start;
    int room = track.length - thumbLength(bar, track);
    return track.start + static_cast<int>(static_cast<long long>(room) * std::clamp(bar.pos, 0, maxPos) / maxPos);
}

// A span along the bar as a rectangle across its whole thickness.
RECT span(const ScrollBar& bar, int from, int to) {
    if (bar.vertical) return RECT{bar.area.left, from, bar.area.right, to};
    return RECT{from, bar.area.top, to, bar.area.bottom};
}

void drawArrow(HDC dc, const ScrollBar& bar, const RECT& button, bool towardsStart) {
    fillColour(dc, button, faceColour);
    drawFrame(dc, button, shadowColour);
    int cx = (button.left + button.right) / 2;
    int cy = (button.top + button.bottom) / 2;
    POINT tip[3];
    if (bar.vertical) {
        // The sign turns the triangle round: -1 puts the tip two pixels before the centre and the
        // base one pixel after it.
        int d = towardsStart ? -1 : 1;
        tip[0] = POINT{cx, cy + 2 * d};
        tip[1] = POINT{cx - 3, cy - 1 * d};
        tip[2] = POINT{cx + 3, cy - 1 * d};
    } else {
        int d = towardsStart ? -1 : 1;
        tip[0] = POINT{cx + 2 * d, cy};
        tip[1] = POINT{cx - 1 * d, cy - 3};
        tip[2] = POINT{cx - 1 * d, cy + 3};
    }
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, tip, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

}  // namespace

int wheelScrollPos(const ScrollBar& bar, WPARAM wParam) {
    constexpr int unitsPerNotch = 3;
    // The high word is signed, so it must pass through int16_t for turns towards the user to come
    // out negative. A distance of 120 moves 3 units back and -120 moves 3 forward; a half notch of
    // 60 moves 1, as the division drops the fraction.
    const int distance = static_cast<int16_t>(HIWORD(wParam));
    return bar.pos - distance * unitsPerNotch / WHEEL_DELTA;
}

int maxScrollPos(const ScrollBar& bar) { return std::max(0, bar.range - bar.page); }

bool scrollBarShown(const ScrollBar& bar) { return bar.area.right > bar.area.left && bar.area.bottom > bar.area.top; }

RECT thumbRect(const ScrollBar& bar) {
    Track track = trackOf(bar);
    int start = thumbStart(bar, track);
    return span(bar, start, start + thumbLength(bar, track));
}

void drawScrollBar(HDC dc, const ScrollBar& bar) {
    if (!scrollBarShown(bar)) return;
    Track track = trackOf(bar);
    int end = startOf(bar) + lengthOf(bar);
    fillColour(dc, span(bar, track.start, track.start + track.length), lightColour);
    drawArrow(dc, bar, span(bar, startOf(bar), track.start), true);
    drawArrow(dc, bar, span(bar, track.start + track.length, end), false);
    // A track shorter than the smallest thumb shows none.
    if (track.length >= minimumThumb) {
        RECT thumb = thumbRect(bar);
        fillColour(dc, thumb, faceColour);
        drawFrame(dc, thumb, windowTextColour);
    }
}

// When it returns false, newPos and grab are left as they were. The tests run from the bar's start
// to its end, so each one relies on those before it having failed.
bool pressScrollBar(const ScrollBar& bar, POINT p, int lineStep, int& newPos, int& grab) {
    if (!scrollBarShown(bar) || !pointIn(bar.area, p)) return false;
    Track track = trackOf(bar);
    int a = along(bar, p);
    int maxPos = maxScrollPos(bar);
    grab = -1;
    newPos = bar.pos;
    RECT thumb = thumbRect(bar);
    int thumbFrom = bar.vertical ? thumb.top : thumb.left;
    int thumbTo = bar.vertical ? thumb.bottom : thumb.right;
    if (a < track.start) {
        newPos = bar.pos - lineStep;
    } else if (a >= track.start + track.length) {
        newPos = bar.pos + lineStep;
    } else if (a < thumbFrom) {
        // At least one unit, so a page of 0 still scrolls.
        newPos = bar.pos - std::max(1, bar.page);
    } else if (a >= thumbTo) {
        newPos = bar.pos + std::max(1, bar.page);
    } else {
        grab = a - thumbFrom;
    }
    newPos = std::clamp(newPos, 0, maxPos);
    return true;
}

// The reverse of thumbStart. Taking `grab` off keeps the held point of the thumb under the stylus.
// With room 56 and a last position of 75, an offset of 28 is 37.5 and gives 38. A thumb with no
// room to move leaves the position alone.
int dragScrollBar(const ScrollBar& bar, POINT p, int grab) {
    Track track = trackOf(bar);
    int room = track.length - thumbLength(bar, track);
    int maxPos = maxScrollPos(bar);
    if (room <= 0 || maxPos == 0) return bar.pos;
    int offset = std::clamp(along(bar, p) - grab - track.start, 0, room);
    // Rounded to the nearest position, so the thumb follows the stylus.
    return static_cast<int>((static_cast<long long>(offset) * maxPos + room / 2) / room);
}

}  // namespace platform::controls
