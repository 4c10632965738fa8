// Painting a list view: rows with their check boxes and cell texts, the selection and the focus
// frame, custom drawing, and the scroll bars.

#include <algorithm>

#include "platform/controls/custom_draw.h"
#include "platform/controls/list_view_internal.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/user/focus.h"
#include "platform/user/system_look.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

// How one row is drawn. It starts from the list's font and colours, and a custom-draw answer may
// replace them before drawRow uses it.
struct RowLook {
    HFONT font;
    COLORREF text;
    COLORREF textBackground;
    bool selected;
};

// Where the selection shows: right of the check box, across every column with full-row select.
RECT highlightRect(const ListState& s, int row) {
    RECT r = rowRect(s, row);
    int left = columnLeft(s, 0) + (checkBoxes(s) ? checkBoxSlot : 0);
    int right = s.columns.empty() ? left : columnLeft(s, 0) + s.columns[0].width;
    if (s.exStyle & LVS_EX_FULLROWSELECT) right = r.right;
    return RECT{left, r.top, std::max(left, right), r.bottom};
}

void drawRow(const ListState& s, HDC dc, int row, const RowLook& look) {
    const ListRow& data = s.rows[static_cast<size_t>(row)];
    RECT band = rowRect(s, row);
    // The whole band is filled first, since the columns may end short of the view's right edge and
    // the check box slot gets no cell colour.
    fillColour(dc, intersectRects(RECT{s.view.left, band.top, s.view.right, band.bottom}, s.view), s.background);
    SelectObject(dc, look.font);
    RECT highlight = highlightRect(s, row);
    for (size_t c = 0; c < s.columns.size(); ++c) {
        const ListColumn& column = s.columns[c];
        int left = columnLeft(s, c);
        RECT cell{left, band.top, left + column.width, band.bottom};
        RECT text{left + cellMargin, band.top, cell.right - cellMargin, band.bottom};
        if (c == 0) {
            cell.left = highlight.left;
            text.left = labelLeft(s);
        }
        // A cell is lit when it lies wholly inside the highlight. Without full-row select the
        // highlight ends with the first column, so later columns keep their plain colours.
        bool lit = look.selected && cell.left >= highlight.left && cell.right <= highlight.right;
        fillColour(dc, intersectRects(cell, s.view), lit ? systemHighlight : look.textBackground);
        drawCellText(dc, cellText(data, column.subItem), text, lit ? systemHighlightText : look.text);
    }
    if (checkBoxes(s) && !s.columns.empty() && stateImage(data.state) != 0) {
        RECT box = checkBoxCell(s, row);
        // The box is cut at the first column's right edge, and a column too narrow to show any of
        // it gets no box.
        box.right = std::min(box.right, static_cast<LONG>(columnLeft(s, 0) + s.columns[0].width));
        if (box.right > box.left) drawCheckBox(dc, box, stateImage(data.state) == 2);
    }
}

void drawFocus(const ListState& s, HDC dc, int row, bool selected) {
    drawDottedFrame(dc, highlightRect(s, row), selected ? lightColour : windowTextColour);
}

}  // namespace

// Asking for custom drawing can destroy the window or remove rows, so `alive` and the row count
// are tested again after each question before the state is used.
void paintList(ListState& s, HDC dc) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    HFONT font = controlFont(s.font);
    bool focused = GetFocus() == s.hwnd;
    NMLVCUSTOMDRAW record{};
    SelectObject(dc, font);
    CustomDrawPlan plan = planFrom(askCustomDraw(s.hwnd, record.nmcd, CDDS_PREPAINT, dc, client));
    if (!s.alive) return;
    // Bottom of the last row reached; the background fill below the rows starts here. It is set
    // before a row is offered, so a row the parent drew itself is not painted over.
    int end = s.view.top;
    if (!plan.skipAll) {
        int first = topRow(s);
        // One row more than a page, for the row that is partly visible at the bottom.
        int last = std::min(static_cast<int>(s.rows.size()), first + s.vertical.page + 1);
        for (int row = first; row < last && s.alive && row < static_cast<int>(s.rows.size()); ++row) {
            const ListRow& data = s.rows[static_cast<size_t>(row)];
            UINT itemState = 0;
            // Selection and focus show only while the list has the focus; otherwise a selected row
            // is drawn like the others.
            if (focused && (data.state & LVIS_SELECTED)) itemState |= CDIS_SELECTED;
            if (focused && (data.state & LVIS_FOCUSED)) itemState |= CDIS_FOCUS;
            RowLook look{font, s.text, s.textBackground, (itemState & CDIS_SELECTED) != 0};
            end = rowRect(s, row).bottom;
            if (plan.askItems) {
                // The record is shared by all rows, so the colours are set again each time;
                // otherwise one row's answer would carry over to the next.
                record.clrText = s.text;
                record.clrTextBk = s.textBackground;
                record.iSubItem = 0;
                SelectObject(dc, font);
                SetTextColor(dc, s.text);
                SetBkColor(dc, s.textBackground);
                LRESULT answer = askCustomDraw(s.hwnd, record.nmcd, CDDS_ITEMPREPAINT, dc, rowRect(s, row),
                                               static_cast<DWORD_PTR>(row), itemState, data.data);
                if (!s.alive || row >= static_cast<int>(s.rows.size())) break;
                if (answer & CDRF_SKIPDEFAULT) continue;
                // The parent answers with a font by selecting it into the DC, so it is read back
                // from there.
                if (answer & CDRF_NEWFONT) look.font = fontSelectedIn(dc);
                look.text = record.clrText;
                look.textBackground = record.clrTextBk;
                look.selected = (record.nmcd.uItemState & CDIS_SELECTED) != 0;
            }
            drawRow(s, dc, row, look);
            // The frame follows the state worked out before the question, so clearing the focus
            // bit in the record does not remove it, while clearing the selected bit does change
            // the colours.
            if (itemState & CDIS_FOCUS) drawFocus(s, dc, row, look.selected);
        }
    }
    if (!s.alive) return;
    if (!plan.skipAll) fillColour(dc, RECT{s.view.left, end, s.view.right, s.view.bottom}, s.background);
    // The scroll bars are drawn even when the parent has taken over the rest.
    drawScrollBar(dc, s.vertical);
    drawScrollBar(dc, s.horizontal);
    // With both bars shown, the corner where they meet belongs to neither and is filled here.
    if (scrollBarShown(s.vertical) && scrollBarShown(s.horizontal)) {
        fillColour(dc, RECT{s.vertical.area.left, s.horizontal.area.top, client.right, client.bottom}, faceColour);
    }
}

}  // namespace platform::controls
