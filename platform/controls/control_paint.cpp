/*
 * Draws the small shapes and single lines of text the controls are made of, and measures text for
 * them. Shapes are built from filled rectangles, down to one pixel for a dot, with brushes created
 * and deleted within the call. Measuring uses a memory DC of its own, so callers pass a font and
 * need no DC. Drawing text uses the font already selected in the caller's DC and leaves its own
 * text colour and background mode set there, so the font must be selected first.
 */
#include "platform/controls/control_paint.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/system_look.h"

namespace platform::controls {

void fillColour(HDC dc, const RECT& r, COLORREF colour) {
    // An empty or inverted rectangle draws nothing; drawFrame relies on this when a box is too
    // flat to have sides.
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void drawFrame(HDC dc, const RECT& r, COLORREF colour) {
    fillColour(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    fillColour(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    // The sides leave out the rows already filled above. In a box 2 pixels high, top + 1 equals
    // bottom - 1, so no side is drawn.
    fillColour(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    fillColour(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

void drawDottedFrame(HDC dc, const RECT& r, COLORREF colour) {
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    HBRUSH brush = CreateSolidBrush(colour);
    auto dot = [&](LONG x, LONG y) {
        RECT p{x, y, x + 1, y + 1};
        FillRect(dc, &p, brush);
    };
    // One phase all the way round, so the corners do not double up.
    for (LONG x = r.left; x < r.right; x += 2) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    // Starts two rows down and stops before the bottom row, because the first loop has dotted both
    // rows. A 5 x 5 frame at (0, 0) gets x = 0, 2, 4 there and y = 2 here.
    for (LONG y = r.top + 2; y < r.bottom - 1; y += 2) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
    DeleteObject(brush);
}

void drawDottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    bool across = y0 == y1;
    // The ends may come in either order: 7 and 3 give from = 3 and to = 7, and the loop dots 4 and
    // 6.
    int from = across ? std::min(x0, x1) : std::min(y0, y1);
    int to = across ? std::max(x0, x1) : std::max(y0, y1);
    // Dots on even coordinates, so lines that meet keep one rhythm.
    for (int i = from + ((from & 1) ? 1 : 0); i <= to; i += 2) {
        RECT p = across ? RECT{i, y0, i + 1, y0 + 1} : RECT{x0, i, x0 + 1, i + 1};
        FillRect(dc, &p, brush);
    }
    DeleteObject(brush);
}

void drawCheckBox(HDC dc, const RECT& cell, bool checked) {
    constexpr int size = 11;
    // An odd pixel left over goes to the right: a cell 16 wide leaves 2 pixels before the box and
    // 3 after it.
    LONG left = cell.left + (cell.right - cell.left - size) / 2;
    LONG top = cell.top + (cell.bottom - cell.top - size) / 2;
    RECT box{left, top, left + size, top + size};
    fillColour(dc, box, windowColour);
    drawFrame(dc, box, windowTextColour);
    if (!checked) return;
    // A tick two pixels thick: down from (2, 4) to (4, 6), then up to (8, 2).
    HBRUSH ink = CreateSolidBrush(windowTextColour);
    auto mark = [&](LONG x, LONG y) {
        RECT p{left + x, top + y, left + x + 1, top + y + 2};
        FillRect(dc, &p, ink);
    };
    for (int i = 0; i <= 2; ++i) mark(2 + i, 4 + i);
    for (int i = 1; i <= 4; ++i) mark(4 + i, 6 - i);
    DeleteObject(ink);
}

void drawCellText(HDC dc, std::u16string_view text, const RECT& cell, COLORREF colour) {
    if (text.empty() || cell.right <= cell.left) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r = cell;
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter; DT_VCENTER
    // needs DT_SINGLELINE to work.
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

HFONT controlFont(HFONT chosen) { return chosen ? chosen : systemFont(false); }

HFONT fontSelectedIn(HDC dc) {
    // SelectObject returns what it replaces, so a stock font is swapped in briefly to learn the
    // current one.
    HGDIOBJ current = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, current);
    return static_cast<HFONT>(current);
}

namespace {

// A memory DC with the font selected, for measuring.
class MeasuringDc {
public:
    explicit MeasuringDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (font) SelectObject(dc_, font);
    }
    // The font stays the caller's; just the DC is deleted.
    ~MeasuringDc() { DeleteDC(dc_); }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace

int fontCellHeight(HFONT font) {
    MeasuringDc dc(font);
    SIZE size{0, 0};
    // With a null fit pointer the maximum extent of 0 is ignored, so the whole string is measured.
    GetTextExtentExPointW(dc.get(), u"X", 1, 0, nullptr, nullptr, &size);
    return size.cy;
}

int textWidth(HFONT font, std::u16string_view text) {
    MeasuringDc dc(font);
    SIZE size{0, 0};
    GetTextExtentExPointW(dc.get(), text.data(), static_cast<int>(text.size()), 0, nullptr, nullptr, &size);
    return size.cx;
}

std::vector<int> characterEdges(HFONT font, std::u16string_view text) {
    std::vector<int> widths(text.size(), 0);
    if (text.empty()) return widths;
    MeasuringDc dc(font);
    // The widths come back as running totals: characters 6, 7 and 5 pixels wide give 6, 13, 18.
    GetTextExtentExPointW(dc.get(), text.data(), static_cast<int>(text.size()), 0, nullptr, widths.data(), nullptr);
    return widths;
}

bool pointIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace platform::controls
