// Where everything of a list view lies: header, rows, cells, check boxes and scroll bars.

#include <algorithm>

#include "platform/controls/list_view_internal.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"

namespace platform::controls {

// Computes the geometry that input and state changes rely on. relayoutList measures the font and
// the window, then stores the row height, the rows' area and both scroll bars in the ListState;
// the rectangle and hit-test functions only read those values, so the layout must be redone
// whenever row count, columns, font or window size change. Scroll positions live in the two bars,
// the vertical one counting rows and the horizontal one pixels.
bool checkBoxes(const ListState& s) { return (s.exStyle & LVS_EX_CHECKBOXES) != 0; }

UINT stateImage(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }

int topRow(const ListState& s) { return s.vertical.pos; }
int scrollX(const ListState& s) { return s.horizontal.pos; }

// Starts at the negative sideways offset and adds the widths to the left: with widths 50 and 80
// and an offset of 20, column 2 begins at 110. A number past the end gives the right edge of the
// last column.
int columnLeft(const ListState& s, size_t column) {
    int x = -scrollX(s);
    for (size_t c = 0; c < column && c < s.columns.size(); ++c) x += s.columns[c].width;
    return x;
}

namespace {

int totalWidth(const ListState& s) {
    int w = 0;
    for (const ListColumn& c : s.columns) w += c.width;
    return w;
}

}  // namespace

void relayoutList(ListState& s) {
    HFONT font = controlFont(s.font);
    int cell = fontCellHeight(font);
    s.headerHeight = cell + 5;
    // A row is at least as high as the check box cell: a font cell of 12 gives 15, raised to 16.
    s.rowHeight = std::max(cell + 3, checkBoxSlot);

    RECT client{};
    GetClientRect(s.hwnd, &client);
    int width = client.right, height = client.bottom;
    int rowsHeight = std::max(0, height - s.headerHeight);
    int columnsWidth = totalWidth(s);
    int rowCount = static_cast<int>(s.rows.size());
    // Each bar takes room from the other's direction, so decide twice.
    bool needVertical = rowCount * s.rowHeight > rowsHeight;
    bool needHorizontal = columnsWidth > width - (needVertical ? scrollBarThickness : 0);
    // Ten 16-pixel rows fit in 165 pixels, but not once a bar of, say, 13 leaves 152. No third
    // pass is needed, as a new vertical bar only narrows a width that was already too small.
    if (needHorizontal && !needVertical) needVertical = rowCount * s.rowHeight > rowsHeight - scrollBarThickness;
    int viewRight = std::max(0, width - (needVertical ? scrollBarThickness : 0));
    int viewBottom = std::max(s.headerHeight, height - (needHorizontal ? scrollBarThickness : 0));
    s.view = RECT{0, std::min(s.headerHeight, viewBottom), viewRight, viewBottom};

    s.vertical.vertical = true;
    s.vertical.area = needVertical ? RECT{viewRight, 0, width, viewBottom} : RECT{};
    s.vertical.range = rowCount;
    // Counts whole rows only: 100 pixels hold 6 rows of 16, and the cut-off seventh is left out.
    // At least 1, even when the window is too low to show a row.
    s.vertical.page = std::max(1, (s.view.bottom - s.view.top) / std::max(1, s.rowHeight));
    // Pulls the position back when rows were removed or the window grew.
    s.vertical.pos = std::clamp(s.vertical.pos, 0, maxScrollPos(s.vertical));

    s.horizontal.vertical = false;
    s.horizontal.area = needHorizontal ? RECT{0, viewBottom, viewRight, height} : RECT{};
    s.horizontal.range = columnsWidth;
    s.horizontal.page = std::max(1, viewRight);
    s.horizontal.pos = std::clamp(s.horizontal.pos, 0, maxScrollPos(s.horizontal));

    // The header scrolls sideways with the rows and ends where they end.
    if (s.header) {
        RECT now{};
        GetWindowRect(s.header, &now);
        POINT at{now.left, now.top};
        ScreenToClient(s.hwnd, &at);
        // Scrolled by 30 in a view 200 wide, the header starts at -30 and is 230 wide, so its
        // right edge stays at 200.
        int x = -scrollX(s), w = viewRight + scrollX(s);
        // The header is moved only when its place or size differs, which spares it needless
        // position changes.
        if (at.x != x || at.y != 0 || now.right - now.left != w || now.bottom - now.top != s.headerHeight) {
            SetWindowPos(s.header, nullptr, x, 0, w, s.headerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void redrawList(ListState& s) { InvalidateRect(s.hwnd, nullptr, FALSE); }

bool scrollListTo(ListState& s, int firstRow, int x) {
    int row = std::clamp(firstRow, 0, maxScrollPos(s.vertical));
    int left = std::clamp(x, 0, maxScrollPos(s.horizontal));
    if (row == s.vertical.pos && left == s.horizontal.pos) return false;
    bool sideways = left != s.horizontal.pos;
    s.vertical.pos = row;
    s.horizontal.pos = left;
    // Only sideways scrolling needs the layout again, because it moves the header; the new
    // positions must be stored before.
    if (sideways) relayoutList(s);
    redrawList(s);
    return true;
}

void ensureRowVisible(ListState& s, int row) {
    if (row < 0 || row >= static_cast<int>(s.rows.size())) return;
    int first = topRow(s);
    if (row < first) {
        scrollListTo(s, row, scrollX(s));
    } else if (row >= first + s.vertical.page) {
        // Scrolls just far enough to make the row the last whole one: with first row 4 and a page
        // of 6, rows 4 to 9 show, and row 10 makes 5 the first.
        scrollListTo(s, row - s.vertical.page + 1, scrollX(s));
    }
}

RECT rowRect(const ListState& s, int row) {
    // Rows above the first visible one get a top above the rows' area; nothing is clipped here.
    int top = s.view.top + (row - topRow(s)) * s.rowHeight;
    return RECT{-scrollX(s), top, -scrollX(s) + s.horizontal.range, top + s.rowHeight};
}

RECT checkBoxCell(const ListState& s, int row) {
    RECT r = rowRect(s, row);
    int left = columnLeft(s, 0);
    return RECT{left, r.top, left + checkBoxSlot, r.bottom};
}

int labelLeft(const ListState& s) { return columnLeft(s, 0) + (checkBoxes(s) ? checkBoxSlot : 0) + labelMargin; }

int rowAt(const ListState& s, POINT p) {
    // Leaves out the header and the scroll bars, and keeps the division below from seeing a
    // negative offset.
    if (!pointIn(s.view, p)) return -1;
    int row = topRow(s) + (p.y - s.view.top) / std::max(1, s.rowHeight);
    return row < static_cast<int>(s.rows.size()) ? row : -1;
}

int autoWidth(const ListState& s, size_t column) {
    HFONT font = controlFont(s.font);
    // Texts are looked up by the column's sub-item, not its position. The column number must be
    // valid.
    int subItem = s.columns[column].subItem;
    int widest = 0;
    for (const ListRow& r : s.rows) widest = std::max(widest, textWidth(font, cellText(r, subItem)));
    int lead = (column == 0) ? (checkBoxes(s) ? checkBoxSlot : 0) + labelMargin : cellMargin;
    // A widest text of 40 gives 16 + 2 + 40 + 4 = 62 in column 0 with check boxes, and 4 + 40 + 4
    // = 48 in any other column.
    return lead + widest + cellMargin;
}

}  // namespace platform::controls
