// The list view's window procedure and its messages: rows, columns, state, colours, finding,
// sorting and scrolling.

#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_table.h"
#include "platform/controls/control_text.h"
#include "platform/controls/header.h"
#include "platform/controls/list_view_internal.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"

namespace platform::controls {
namespace {

// Widths travel in 16 bits (LVM_SETCOLUMNWIDTH); so do the widths given at insertion.
constexpr int widestColumn = 0x7FFF;

// The table is built on the first call and shared by every list view window; listViewProcedure
// passes it to runControl with each message.
ControlTable<ListState>& lists() {
    static ControlTable<ListState> table;
    return table;
}

// The cast to int makes -1 negative, so it is refused here; setRowState has to look for -1, its
// value for every row, before it calls this.
bool validRow(const ListState& s, WPARAM row) { return static_cast<int>(row) >= 0 && static_cast<size_t>(row) < s.rows.size(); }

// The layout comes first, because row rectangles and scroll ranges are computed from what it sets.
// Changes of row count, column widths, extended style or window size end here.
void refresh(ListState& s) {
    relayoutList(s);
    redrawList(s);
}

std::shared_ptr<ListState> createList(HWND hwnd, const CREATESTRUCTW&) {
    auto s = std::make_shared<ListState>();
    s->hwnd = hwnd;
    // The header starts with no size; relayoutList below gives it its place and width.
    s->header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
    if (!s->header) return nullptr;
    relayoutList(*s);
    return s;
}

// A position past the end appends: 9 with 3 columns gives 3. The header takes the column first,
// and s.columns grows only when that succeeded, so a failure leaves it as it was.
LRESULT insertColumn(ListState& s, WPARAM position, const LVCOLUMNW* column) {
    if (!column) return -1;
    size_t at = std::min(static_cast<size_t>(position), s.columns.size());
    ListColumn c;
    c.width = (column->mask & LVCF_WIDTH) ? std::clamp(column->cx, 0, widestColumn) : 0;
    c.format = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
    // Without LVCF_SUBITEM the column takes its position at insertion as its sub-item. That number
    // stays when later insertions move the column, so position and sub-item can differ.
    c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : static_cast<int>(at);
    if ((column->mask & LVCF_TEXT) && column->pszText) c.caption = column->pszText;
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = c.width;
    item.pszText = c.caption.data();
    item.fmt = HDF_STRING | c.format;
    if (SendMessageW(s.header, HDM_INSERTITEMW, at, reinterpret_cast<LPARAM>(&item)) < 0) return -1;
    s.columns.insert(s.columns.begin() + static_cast<std::ptrdiff_t>(at), c);
    refresh(s);
    return static_cast<LRESULT>(at);
}

LRESULT setColumnWidth(ListState& s, WPARAM column, LPARAM lParam) {
    // This check has to come first: autoWidth and the write below index s.columns without one of
    // their own.
    if (column >= s.columns.size()) return FALSE;
    // The width travels in the low word, so LVSCW_AUTOSIZE arrives as 0xFFFF.
    int width = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
    if (width == LVSCW_AUTOSIZE) width = autoWidth(s, column);
    // The cast to int16_t has restored the sign: 0x0064 is 100, 0xFFFF is -1 and was measured
    // above, while 0xFFFE is -2 and fails here before the column or the header is touched.
    if (width < 0) return FALSE;
    s.columns[column].width = width;
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    SendMessageW(s.header, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
    refresh(s);
    return TRUE;
}

LRESULT insertRow(ListState& s, const LVITEMW* item) {
    if (!item || item->iItem < 0 || item->iSubItem != 0) return -1;
    // An iItem past the end appends the row.
    size_t at = std::min(static_cast<size_t>(item->iItem), s.rows.size());
    ListRow row;
    if ((item->mask & LVIF_TEXT) && item->pszText) setCellText(row, 0, item->pszText);
    if (item->mask & LVIF_PARAM) row.data = item->lParam;
    // Only bits named in stateMask count: state 0x2002 with mask 0xF000 stores 0x2000, a checked
    // row that is not selected.
    if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask;
    // Comes after the caller's state, so a check mark given there is kept and only a row with no
    // state image becomes unchecked.
    if (checkBoxes(s) && stateImage(row.state) == 0) row.state |= INDEXTOSTATEIMAGEMASK(1);
    // The new row takes the focus by clearing the bit in the others directly. No notification is
    // sent, so the rows cannot change during the loop.
    if (row.state & LVIS_FOCUSED) {
        for (ListRow& other : s.rows) other.state &= ~LVIS_FOCUSED;
    }
    s.rows.insert(s.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    // Keeps the mark on the same row while rows move down: with mark 3, an insertion at 3 makes it
    // 4 and one at 4 leaves it. A mark of -1 is below every position and stays.
    if (s.selectionMark >= static_cast<int>(at)) ++s.selectionMark;
    refresh(s);
    return static_cast<LRESULT>(at);
}

// The mark and the first visible row are reset because the rows they named are gone; the sideways
// offset is left to the layout. The parent is not notified from here.
LRESULT deleteAllRows(ListState& s) {
    s.rows.clear();
    s.selectionMark = -1;
    s.vertical.pos = 0;
    refresh(s);
    return TRUE;
}

LRESULT setRowState(ListState& s, WPARAM which, const LVITEMW* item) {
    if (!item) return FALSE;
    if (static_cast<int>(which) != -1) {
        if (!validRow(s, which)) return FALSE;
        int row = static_cast<int>(which);
        bool done = changeRowState(s, row, item->state, item->stateMask);
        // The parent may have run inside changeRowState, so s.alive is read before the mark is
        // written. The mark follows only when LVIS_SELECTED is both masked and set; deselecting a
        // row leaves it.
        if (done && s.alive && (item->stateMask & item->state & LVIS_SELECTED)) s.selectionMark = row;
        return done ? TRUE : FALSE;
    }
    // Every row, one after the other, each with its own notifications; the parent may change
    // the list meanwhile, so the count is read again every time.
    bool all = true;
    for (size_t row = 0; s.alive && row < s.rows.size(); ++row) {
        // The call stands left of && so that it is still made for the remaining rows after one was
        // refused.
        all = changeRowState(s, static_cast<int>(row), item->state, item->stateMask) && all;
    }
    return all ? TRUE : FALSE;
}

LRESULT getRowText(const ListState& s, WPARAM row, LVITEMW* item) {
    if (!item) return 0;
    // A bad row number yields an empty text, which then takes the same path through copyText as an
    // empty cell.
    std::u16string_view text = validRow(s, row) ? cellText(s.rows[row], item->iSubItem) : std::u16string_view();
    return copyText(text, item->pszText, item->cchTextMax);
}

LRESULT setRowText(ListState& s, WPARAM row, const LVITEMW* item) {
    if (!item || !validRow(s, row) || item->iSubItem < 0) return FALSE;
    // Sub-item 0 is accepted even when there are no columns. With 3 columns, 1 and 2 pass and 3
    // fails.
    if (item->iSubItem > 0 && static_cast<size_t>(item->iSubItem) >= std::max<size_t>(s.columns.size(), 1)) return FALSE;
    setCellText(s.rows[row], item->iSubItem, item->pszText ? std::u16string_view(item->pszText) : std::u16string_view());
    redrawList(s);
    return TRUE;
}

// Only the fields named in mask are written. Text goes into the caller's own buffer, and stateMask
// chooses the state bits returned.
LRESULT getRow(const ListState& s, LVITEMW* item) {
    if (!item || item->iItem < 0 || !validRow(s, static_cast<WPARAM>(item->iItem))) return FALSE;
    const ListRow& row = s.rows[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) copyText(cellText(row, item->iSubItem), item->pszText, item->cchTextMax);
    if (item->mask & LVIF_PARAM) item->lParam = row.data;
    if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
    return TRUE;
}

// Only searches with LVFI_STRING are answered. The start is narrowed to int so that -1 reaches
// findRow as a negative number.
LRESULT findItem(const ListState& s, WPARAM start, const LVFINDINFOW* find) {
    if (!find || !(find->flags & LVFI_STRING) || !find->psz) return -1;
    return findRow(s.rows, static_cast<int>(start), find->psz, (find->flags & LVFI_WRAP) != 0);
}

LRESULT sortRows(ListState& s, LPARAM parameter, PFNLVCOMPARE compare) {
    if (!compare) return FALSE;
    // The sort works on a copy of the item data, so a comparison that changes the list does not
    // alter the values being sorted. No row moves until the order is complete.
    std::vector<LPARAM> data;
    data.reserve(s.rows.size());
    for (const ListRow& r : s.rows) data.push_back(r.data);
    std::vector<size_t> order = sortedOrder(data, compare, parameter);
    // The comparison is the parent's code: when it changed the list meanwhile, the order no
    // longer fits the rows, and they are left alone.
    if (!s.alive || s.rows.size() != order.size()) return FALSE;
    std::vector<ListRow> sorted;
    sorted.reserve(order.size());
    int mark = -1;
    for (size_t place = 0; place < order.size(); ++place) {
        // The order holds old row numbers by new place: with {2, 0, 1} and mark 2, the match comes
        // at place 0 and the mark becomes 0. The loop compares with the old mark, so the new one
        // is stored only afterwards.
        if (static_cast<int>(order[place]) == s.selectionMark) mark = static_cast<int>(place);
        sorted.push_back(std::move(s.rows[order[place]]));
    }
    s.rows.swap(sorted);
    s.selectionMark = mark;
    redrawList(s);
    return TRUE;
}

LRESULT scrollBy(ListState& s, WPARAM dx, LPARAM dy) {
    int pixels = static_cast<int>(static_cast<intptr_t>(dy));
    // Adds half a row away from zero before dividing: with 16-pixel rows, 7 gives 0 rows, 8 gives
    // 1 and -24 gives -2. Without a row height there is no vertical movement.
    int rows = s.rowHeight > 0 ? (pixels + (pixels >= 0 ? s.rowHeight / 2 : -s.rowHeight / 2)) / s.rowHeight : 0;
    scrollListTo(s, topRow(s) + rows, scrollX(s) + static_cast<int>(static_cast<intptr_t>(dx)));
    return TRUE;
}

// A row scrolled out of view is answered too, with a point outside the rows' area.
LRESULT itemPosition(const ListState& s, WPARAM row, POINT* at) {
    if (!at || !validRow(s, row)) return FALSE;
    *at = POINT{labelLeft(s), rowRect(s, static_cast<int>(row)).top};
    return TRUE;
}

LRESULT setExtendedStyle(ListState& s, WPARAM mask, LPARAM styles) {
    DWORD old = s.exStyle;
    // A mask of 0 stands for all bits. Otherwise unmasked bits survive: old 0x24 with mask 0x04
    // and styles 0 becomes 0x20.
    DWORD which = mask ? static_cast<DWORD>(mask) : ~DWORD{0};
    s.exStyle = (old & ~which) | (static_cast<DWORD>(styles) & which);
    // Rows without a state image become unchecked, and the others keep theirs. Turning the style
    // off clears no state bits, so earlier check marks return when it is turned on again.
    if (checkBoxes(s)) {
        for (ListRow& r : s.rows) {
            if (stateImage(r.state) == 0) r.state |= INDEXTOSTATEIMAGEMASK(1);
        }
    }
    refresh(s);
    return static_cast<LRESULT>(old);
}

LRESULT setColour(ListState& s, COLORREF& which, LPARAM colour) {
    which = static_cast<COLORREF>(colour);
    redrawList(s);
    return TRUE;
}

// BeginPaint validates the invalidated area; without it WM_PAINT would keep coming.
LRESULT paint(ListState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    if (dc) paintList(s, dc);
    EndPaint(s.hwnd, &ps);
    return 0;
}

// Receives what windowMessage does not handle itself. Pointers and the comparison function arrive
// as plain integers and are cast here, so that the handlers work with real types.
LRESULT listMessage(ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case LVM_SETBKCOLOR: return setColour(s, s.background, lParam);
        case LVM_SETTEXTCOLOR: return setColour(s, s.text, lParam);
        case LVM_SETTEXTBKCOLOR: return setColour(s, s.textBackground, lParam);
        case LVM_GETITEMCOUNT: return static_cast<LRESULT>(s.rows.size());
        case LVM_SETITEMCOUNT:
            // Reserves memory only; the row count stays. The cap keeps a huge wParam from becoming
            // a huge allocation, and more rows than that can still be inserted.
            s.rows.reserve(std::min<size_t>(wParam, 100000));
            return TRUE;
        case LVM_DELETEALLITEMS: return deleteAllRows(s);
        case LVM_INSERTITEMW: return insertRow(s, reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_GETITEMW: return getRow(s, reinterpret_cast<LVITEMW*>(lParam));
        case LVM_GETITEMTEXTW: return getRowText(s, wParam, reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMTEXTW: return setRowText(s, wParam, reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_SETITEMSTATE: return setRowState(s, wParam, reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_GETITEMSTATE:
            return validRow(s, wParam) ? static_cast<LRESULT>(s.rows[wParam].state & static_cast<UINT>(lParam)) : 0;
        case LVM_FINDITEMW: return findItem(s, wParam, reinterpret_cast<const LVFINDINFOW*>(lParam));
        case LVM_SORTITEMS: return sortRows(s, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
        case LVM_ENSUREVISIBLE:
            if (!validRow(s, wParam)) return FALSE;
            ensureRowVisible(s, static_cast<int>(wParam));
            return TRUE;
        case LVM_SCROLL: return scrollBy(s, wParam, lParam);
        case LVM_GETITEMPOSITION: return itemPosition(s, wParam, reinterpret_cast<POINT*>(lParam));
        case LVM_GETSELECTIONMARK: return s.selectionMark;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: return setExtendedStyle(s, wParam, lParam);
        case LVM_INSERTCOLUMNW: return insertColumn(s, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
        case LVM_SETCOLUMNWIDTH: return setColumnWidth(s, wParam, lParam);
        case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s.header);
        default: return DefWindowProcW(s.hwnd, message, wParam, lParam);
    }
}

LRESULT windowMessage(ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: refresh(s); return 0;
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            // The header gets the same font because relayoutList derives its height from the
            // list's font. The layout is redone even when no redraw is asked for, since row height
            // depends on the font too.
            SendMessageW(s.header, WM_SETFONT, wParam, lParam);
            relayoutList(s);
            if (LOWORD(static_cast<uintptr_t>(lParam))) redrawList(s);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(controlFont(s.font));
        case WM_SETFOCUS:
        case WM_KILLFOCUS: redrawList(s); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_PAINT: return paint(s);
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: return listStylus(s, message, lParam);
        case WM_KEYDOWN: listKeyDown(s, wParam); return 0;
        case WM_MOUSEWHEEL: scrollListTo(s, wheelScrollPos(s.vertical, wParam), scrollX(s)); return 0;
        // Owner-drawn header items are drawn by whoever subclasses the list view.
        case WM_DRAWITEM: return FALSE;
        default: return listMessage(s, message, wParam, lParam);
    }
}

LRESULT listViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl(lists(), hwnd, message, wParam, lParam, createList, windowMessage);
}

}  // namespace

// Returns the parent's answer, which decides LVN_ITEMCHANGING. The parent's code runs inside this
// call and may alter or destroy the list, so code that goes on afterwards must test s.alive and
// its row number again.
LRESULT notifyParent(ListState& s, UINT code, NMHDR* header) { return sendNotify(s.hwnd, code, header); }

bool changeRowState(ListState& s, int row, UINT state, UINT mask) {
    // Both lambdas index s.rows afresh at each use, because a reference held across a notification
    // could dangle. For wanted, a row at 0x2003 with mask 0xF000 and state 0x1000 gives 0x1003.
    auto present = [&] { return s.alive && row >= 0 && static_cast<size_t>(row) < s.rows.size(); };
    auto wanted = [&] { return (s.rows[static_cast<size_t>(row)].state & ~mask) | (state & mask); };
    if (!present()) return false;
    UINT old = s.rows[static_cast<size_t>(row)].state;
    if (wanted() == old) return true;
    if ((wanted() & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
        for (size_t other = 0; other < s.rows.size(); ++other) {
            if (static_cast<int>(other) != row && (s.rows[other].state & LVIS_FOCUSED)) {
                // The nested call only clears the focus bit, so it does not enter this branch
                // again. The loop stops after it, as the parent may have changed the rows
                // meanwhile.
                changeRowState(s, static_cast<int>(other), 0, LVIS_FOCUSED);
                break;
            }
        }
        if (!present()) return false;
    }
    NMLISTVIEW asking{};
    asking.iItem = row;
    asking.uOldState = s.rows[static_cast<size_t>(row)].state;
    asking.uNewState = wanted();
    asking.uChanged = LVIF_STATE;
    asking.lParam = s.rows[static_cast<size_t>(row)].data;
    // Moving the focus let the parent run, and it may already have brought this row to the wanted
    // state; then there is nothing left to ask.
    if (asking.uNewState == asking.uOldState) return true;
    if (notifyParent(s, LVN_ITEMCHANGING, &asking.hdr) != 0) return false;
    if (!present()) return false;
    // The parent may have changed the row while it was asked: apply the change to what is there.
    ListRow& r = s.rows[static_cast<size_t>(row)];
    NMLISTVIEW changed = asking;
    changed.uOldState = r.state;
    changed.uNewState = wanted();
    if (changed.uNewState == changed.uOldState) return true;
    r.state = changed.uNewState;
    changed.lParam = r.data;
    // Invalidated before the last notification, because after it neither r nor the row number can
    // be relied on.
    RECT area = rowRect(s, row);
    InvalidateRect(s.hwnd, &area, FALSE);
    notifyParent(s, LVN_ITEMCHANGED, &changed.hdr);
    return true;
}

void selectOnly(ListState& s, int row) {
    // Each deselection notifies the parent, so s.alive and the row count are read again on every
    // turn.
    for (size_t other = 0; s.alive && other < s.rows.size(); ++other) {
        if (static_cast<int>(other) != row && (s.rows[other].state & LVIS_SELECTED)) {
            changeRowState(s, static_cast<int>(other), 0, LVIS_SELECTED);
        }
    }
    if (!s.alive || row < 0 || static_cast<size_t>(row) >= s.rows.size()) return;
    changeRowState(s, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (!s.alive) return;
    // The answer of changeRowState is not consulted, so the mark follows the tap or key even when
    // the parent refused the selection.
    s.selectionMark = row;
    ensureRowVisible(s, row);
}

bool registerListViewClass() {
    // The header class comes first because createList needs it to make its child window; if it
    // fails, the list view class is not registered.
    return registerHeaderClass() && registerSystemClass(WC_LISTVIEWW, listViewProcedure);
}

}  // namespace platform::controls
