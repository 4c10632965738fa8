// The header control: its items, their rectangles, and painting them or handing them to the
// parent to draw.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_table.h"
#include "platform/controls/control_text.h"
#include "platform/controls/header.h"
#include "platform/controls/list_view_internal.h"
#include "platform/gdi/objects.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

// Painting looks at `format` just for HDF_OWNERDRAW; the other bits are stored and handed back by
// HDM_GETITEMW.
struct HeaderItem {
    int width = 0;
    int format = HDF_STRING;
    LPARAM data = 0;
    std::u16string text;
};

// The items are in display order, and an item's index is its number in the messages.
struct HeaderState {
    HWND hwnd = nullptr;
    bool alive = true;
    std::vector<HeaderItem> items;
    HFONT font = nullptr;
};

ControlTable<HeaderState>& headers() {
    static ControlTable<HeaderState> table;
    return table;
}

RECT itemRect(const HeaderState& s, size_t index) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    int left = 0;
    // No positions are stored; the left edge is the sum of the widths before it. Widths 50, 80, 60
    // put item 2 at 130 to 190. The index must be below the item count, which callers check.
    for (size_t i = 0; i < index; ++i) left += s.items[i].width;
    return RECT{left, 0, left + s.items[index].width, client.bottom};
}

// Takes the fields named in the mask and leaves the rest, so a new item keeps its defaults and an
// existing one its old values.
void applyItem(HeaderItem& item, const HDITEMW& from) {
    if (from.mask & HDI_WIDTH) item.width = std::clamp(from.cxy, 0, 0x7FFF);  // as a list view passes widths
    // The text is copied, so the caller's buffer is not needed afterwards. A null pointer clears
    // it.
    if (from.mask & HDI_TEXT) item.text = from.pszText ? std::u16string(from.pszText) : std::u16string();
    if (from.mask & HDI_FORMAT) item.format = from.fmt;
    if (from.mask & HDI_LPARAM) item.data = from.lParam;
}

LRESULT insertItem(HeaderState& s, WPARAM position, const HDITEMW* from) {
    if (!from) return -1;
    // A position past the end appends: 9 with three items inserts at 3 and returns 3.
    size_t at = std::min(static_cast<size_t>(position), s.items.size());
    HeaderItem item;
    applyItem(item, *from);
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return static_cast<LRESULT>(at);
}

LRESULT getItem(const HeaderState& s, WPARAM index, HDITEMW* to) {
    if (!to || index >= s.items.size()) return FALSE;
    const HeaderItem& item = s.items[index];
    if (to->mask & HDI_WIDTH) to->cxy = item.width;
    // The text goes into the caller's own buffer, cut to cchTextMax including the terminating
    // zero.
    if (to->mask & HDI_TEXT) copyText(item.text, to->pszText, to->cchTextMax);
    if (to->mask & HDI_FORMAT) to->fmt = item.format;
    if (to->mask & HDI_LPARAM) to->lParam = item.data;
    return TRUE;
}

LRESULT setItem(HeaderState& s, WPARAM index, const HDITEMW* from) {
    if (!from || index >= s.items.size()) return FALSE;
    applyItem(s.items[index], *from);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return TRUE;
}

void drawPlainItem(HDC dc, const HeaderItem& item, const RECT& r) {
    // The text keeps clear of the neighbouring items and of the shadow line that paint has drawn
    // along the bottom row.
    RECT text{r.left + cellMargin, r.top, r.right - cellMargin, r.bottom - 1};
    drawCellText(dc, item.text, text, windowTextColour);
    // The divider is the item's last pixel column, short of both ends: an item 24 pixels high gets
    // it on rows 2 to 20.
    fillColour(dc, RECT{r.right - 1, r.top + 2, r.right, r.bottom - 3}, shadowColour);
}

// Owner-drawn items go to the parent as WM_DRAWITEM; the parent may leave anything selected in
// the DC, so the font is chosen again after each.
void paint(HeaderState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    if (dc) {
        RECT client{};
        GetClientRect(s.hwnd, &client);
        fillColour(dc, client, faceColour);
        fillColour(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, shadowColour);
        HFONT font = controlFont(s.font);
        HWND parent = GetParent(s.hwnd);
        for (size_t i = 0; i < s.items.size(); ++i) {
            // Worked out afresh for each item, because the parent may have changed widths while
            // drawing the one before.
            RECT r = itemRect(s, i);
            // This reference must not be used after WM_DRAWITEM is sent: the parent may insert
            // items meanwhile, which can move the vector's storage.
            const HeaderItem& item = s.items[i];
            if (item.format & HDF_OWNERDRAW) {
                DRAWITEMSTRUCT draw{};
                draw.CtlType = ODT_HEADER;
                // The header's control number goes both here and in wParam, so the parent can tell
                // which control is asking.
                draw.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
                draw.itemID = static_cast<UINT>(i);
                draw.itemAction = ODA_DRAWENTIRE;
                draw.hwndItem = s.hwnd;
                draw.hDC = dc;
                // The rectangle is in the header's client coordinates, matching the DC, and not in
                // the parent's.
                draw.rcItem = r;
                draw.itemData = static_cast<UINT_PTR>(item.data);
                if (parent) SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
                // The parent's code may have changed the items; stop when this one is gone.
                if (i >= s.items.size()) break;
            } else {
                SelectObject(dc, font);
                drawPlainItem(dc, item, r);
            }
        }
    }
    // The record is still valid here if the parent destroyed the header while drawing, since
    // runControl holds it until the procedure returns.
    EndPaint(s.hwnd, &ps);
}

// A header starts with no items and ignores the creation data; HDM_INSERTITEMW fills it later.
std::shared_ptr<HeaderState> createHeader(HWND hwnd, const CREATESTRUCTW&) {
    auto s = std::make_shared<HeaderState>();
    s->hwnd = hwnd;
    return s;
}

LRESULT headerMessage(HeaderState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case HDM_GETITEMCOUNT: return static_cast<LRESULT>(s.items.size());
        case HDM_INSERTITEMW: return insertItem(s, wParam, reinterpret_cast<const HDITEMW*>(lParam));
        case HDM_GETITEMW: return getItem(s, wParam, reinterpret_cast<HDITEMW*>(lParam));
        case HDM_SETITEMW: return setItem(s, wParam, reinterpret_cast<const HDITEMW*>(lParam));
        case HDM_GETITEMRECT: {
            auto r = reinterpret_cast<RECT*>(lParam);
            // The index is checked here because itemRect reads the item without checking.
            if (!r || wParam >= s.items.size()) return FALSE;
            *r = itemRect(s, wParam);
            return TRUE;
        }
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            // The low word of lParam says whether to repaint now.
            if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(s.hwnd, nullptr, FALSE);
            return 0;
        // Answers with the system font when none was set, so the result is the font in use.
        case WM_GETFONT: return reinterpret_cast<LRESULT>(controlFont(s.font));
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_PAINT: paint(s); return 0;
        default: return DefWindowProcW(s.hwnd, message, wParam, lParam);
    }
}

// One procedure serves all header windows; runControl finds the record for `hwnd` and keeps it
// alive during headerMessage.
LRESULT headerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl(headers(), hwnd, message, wParam, lParam, createHeader, headerMessage);
}

}  // namespace

bool registerHeaderClass() { return registerSystemClass(WC_HEADERW, headerProcedure); }

}  // namespace platform::controls
