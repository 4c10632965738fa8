/*
 * Implements popup menus as item lists behind handles, shown in a modal system window.
 * TrackPopupMenu copies the items into a Tracking record on its stack, layout() sizes and places
 * them, and menuProcedure works on that record while the window holds the input grab. Stylus and
 * key handling ends in finish(), whose `done` stops the modal loop; the choice is then returned or
 * posted to the owner. `shown` points to the record while the menu is up, so that
 * shownMenuItemRect can find it.
 */
#include "platform/user/menu.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/user/dispatch.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_pos.h"

namespace {

struct Item {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
};

// `lock` guards `items`. Callers hold the menu through a shared_ptr, so one removed from the table
// by DestroyMenu lives until they finish with it.
struct Menu {
    std::mutex lock;
    std::vector<Item> items;
};

platform::HandleTable<Menu>& menuTable() {
    // Allocated once and never freed, so the table stays usable while other static objects are
    // destroyed at exit.
    static auto* table = new platform::HandleTable<Menu>(0xA0000);
    return *table;
}

std::shared_ptr<Menu> findMenu(HMENU handle) {
    auto menu = menuTable().find(handle);
    if (!menu) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return menu;
}

// Index of an item by identifier or position; -1 when there is none.
int locate(const Menu& m, UINT item, UINT flags) {
    // Positions count separators, while identifiers skip them and the first match wins. With items
    // 5, separator, 7, both position 2 and identifier 7 find the last one.
    if (flags & MF_BYPOSITION) return item < m.items.size() ? static_cast<int>(item) : -1;
    for (size_t i = 0; i < m.items.size(); ++i) {
        if (!m.items[i].separator() && m.items[i].id == item) return static_cast<int>(i);
    }
    return -1;
}

constexpr int itemHeight = 20;
constexpr int separatorHeight = 7;
constexpr int checkColumn = 18;
constexpr int rightMargin = 12;
constexpr int narrowest = 80;

// One menu on the screen and what the user did with it.
struct Tracking {
    std::vector<Item> items;
    // Runs parallel to `items`: the same index names an item and its row.
    std::vector<RECT> rows;  // client coordinates
    RECT screen{};
    int highlight = -1;
    // Set only by a press that began inside the menu; moves and lifts are ignored without it.
    bool pressedInside = false;
    bool done = false;
    UINT_PTR chosen = 0;
};

std::mutex shownLock;
Tracking* shown = nullptr;

// Gives -1 on separators, on the border and outside the menu.
int rowAt(const Tracking& t, int x, int y) {
    for (size_t i = 0; i < t.rows.size(); ++i) {
        if (!t.items[i].separator() && platform::rectContains(t.rows[i], x, y)) return static_cast<int>(i);
    }
    return -1;
}

// A row of -1 closes the menu with nothing chosen, which leaves `chosen` at 0.
void finish(Tracking& t, int row) {
    t.chosen = row >= 0 ? t.items[static_cast<size_t>(row)].id : 0;
    t.done = true;
}

// With nothing highlighted, down starts at the first item and up at the last. Adding `n` keeps the
// remainder from going negative: up from 0 of 4 gives (0 - 1 + 4) % 4 = 3. Separators are passed
// over, and the limit of `n` tries ends the search when there is nothing else.
void stepHighlight(Tracking& t, int direction) {
    int n = static_cast<int>(t.items.size());
    int i = t.highlight;
    for (int tries = 0; tries < n; ++tries) {
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (!t.items[static_cast<size_t>(i)].separator()) {
            t.highlight = i;
            return;
        }
    }
}

void drawCheck(HDC dc, const RECT& row, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    // For a row at (0, 0) the stroke runs from (5, 8) down to (8, 11) and up to (14, 5), which
    // stays inside the check column.
    int cx = row.left + 5, cy = row.top + 10;
    for (int k = 0; k < 2; ++k) {  // two pixels thick
        MoveToEx(dc, cx, cy - 2 + k, nullptr);
        LineTo(dc, cx + 3, cy + 1 + k);
        LineTo(dc, cx + 9, cy - 5 + k);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void paintMenu(HWND hwnd, Tracking& t) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    HBRUSH face = CreateSolidBrush(platform::systemFace);
    HBRUSH highlight = CreateSolidBrush(platform::systemHighlight);
    HPEN grey = CreatePen(PS_SOLID, 1, platform::systemGrey);
    // The face is filled on every paint because highlight changes invalidate without erasing;
    // otherwise the old highlight bar would remain.
    FillRect(dc, &client, face);
    HGDIOBJ oldFont = platform::systemFont(false) ? SelectObject(dc, platform::systemFont(false)) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < t.items.size(); ++i) {
        const Item& item = t.items[i];
        RECT row = t.rows[i];
        if (item.separator()) {
            HGDIOBJ oldPen = SelectObject(dc, grey);
            MoveToEx(dc, row.left + 2, row.top + separatorHeight / 2, nullptr);
            LineTo(dc, row.right - 2, row.top + separatorHeight / 2);
            SelectObject(dc, oldPen);
            continue;
        }
        bool lit = static_cast<int>(i) == t.highlight;
        if (lit) FillRect(dc, &row, highlight);
        COLORREF ink = lit ? platform::systemHighlightText : platform::systemText;
        if (item.flags & MF_CHECKED) drawCheck(dc, row, ink);
        SetTextColor(dc, ink);
        // The check column is left free on unchecked items too, so all labels line up.
        RECT text{row.left + checkColumn, row.top, row.right, row.bottom};
        DrawTextW(dc, item.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    platform::drawSystemOutline(dc, client);
    // The font is put back before EndPaint gives up the DC; the pens were already deselected row
    // by row, so the grey one can be deleted.
    if (oldFont) SelectObject(dc, oldFont);
    DeleteObject(face);
    DeleteObject(highlight);
    DeleteObject(grey);
    EndPaint(hwnd, &ps);
}

LRESULT menuProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* t = static_cast<Tracking*>(platform::systemWindowRecord(hwnd, message, lParam));
    // Without a record there is nothing to work on yet, so such messages and WM_CREATE get the
    // default handling.
    if (!t || message == WM_CREATE) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Meaningful for the stylus messages only; other messages carry something else in lParam and
    // do not use these.
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    int before = t->highlight;
    switch (message) {
        case WM_PAINT:
            paintMenu(hwnd, *t);
            return 0;
        case WM_LBUTTONDOWN: {
            RECT client{};
            GetClientRect(hwnd, &client);
            // The grab sends presses from the whole screen here, so the point can lie outside the
            // client area or be negative.
            if (!platform::rectContains(client, x, y)) {
                finish(*t, -1);  // a tap outside closes the menu
                return 0;
            }
            t->pressedInside = true;
            t->highlight = rowAt(*t, x, y);
            break;
        }
        case WM_MOUSEMOVE:
            // Moves of the press that opened the menu can arrive through the grab; they must not
            // highlight anything.
            if (t->pressedInside) t->highlight = rowAt(*t, x, y);
            break;
        // The row under the lift counts, not the one pressed, so the user can slide to another
        // item. Lifting on a separator or outside closes the menu without a choice.
        case WM_LBUTTONUP:
            // The lift that ends the press which opened the menu chooses nothing.
            if (t->pressedInside) finish(*t, rowAt(*t, x, y));
            t->pressedInside = false;
            break;
        case WM_KEYDOWN:
            if (wParam == VK_DOWN) stepHighlight(*t, 1);
            else if (wParam == VK_UP) stepHighlight(*t, -1);
            else if (wParam == VK_RETURN || wParam == VK_F23) {
                // With nothing highlighted the key is ignored and the menu stays open.
                if (t->highlight >= 0) finish(*t, t->highlight);
            } else if (wParam == VK_ESCAPE || wParam == VK_LEFT) finish(*t, -1);
            break;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (t->highlight != before) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// Lays the items out and places the menu by the alignment flags, inside the screen.
void layout(Tracking& t, UINT flags, int x, int y) {
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (HFONT font = platform::systemFont(false)) SelectObject(dc, font);
    // The height starts at 2 for a one-pixel outline above and below the rows.
    int width = narrowest, height = 2;
    for (const Item& item : t.items) {
        SIZE size{};
        GetTextExtentExPointW(dc, item.text.c_str(), static_cast<int>(item.text.size()), 0, nullptr, nullptr, &size);
        width = std::max<int>(width, size.cx + checkColumn + rightMargin);
        int h = item.separator() ? separatorHeight : itemHeight;
        // An item, a separator and an item get rows 1 to 21, 21 to 28 and 28 to 48, for a total
        // height of 49. The right edge waits until the widest text is known.
        t.rows.push_back(RECT{1, height - 1, 0, height - 1 + h});
        height += h;
    }
    DeleteDC(dc);
    // Capped before placing, because std::clamp below needs an upper bound that is not less than
    // 0.
    width = std::min(width, SCREEN_WIDTH);
    height = std::min(height, SCREEN_HEIGHT);
    for (RECT& r : t.rows) r.right = width - 1;
    int left = x, top = y;
    // The flags say which edge or middle of the menu sits at the given point: with width 80 and x
    // = 200, right alignment gives left = 120 and centring gives 160. The clamps then push the
    // menu back onto the screen.
    if (flags & TPM_RIGHTALIGN) left = x - width;
    else if (flags & TPM_CENTERALIGN) left = x - width / 2;
    if (flags & TPM_BOTTOMALIGN) top = y - height;
    else if (flags & TPM_VCENTERALIGN) top = y - height / 2;
    left = std::clamp(left, 0, SCREEN_WIDTH - width);
    top = std::clamp(top, 0, SCREEN_HEIGHT - height);
    t.screen = RECT{left, top, left + width, top + height};
}

}  // namespace

HMENU CreatePopupMenu() { return static_cast<HMENU>(menuTable().add(std::make_shared<Menu>())); }

BOOL DestroyMenu(HMENU menu) {
    if (!menuTable().remove(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR id, LPCWSTR text) {
    auto menu = findMenu(handle);
    if (!menu) return FALSE;
    std::lock_guard guard(menu->lock);
    // Null text and separators are stored with an empty string.
    Item item{flags, id, (text && !(flags & MF_SEPARATOR)) ? std::u16string(text) : std::u16string()};
    menu->items.push_back(item);
    return TRUE;
}

DWORD CheckMenuItem(HMENU handle, UINT item, UINT flags) {
    auto menu = findMenu(handle);
    if (!menu) return 0xFFFFFFFFu;
    std::lock_guard guard(menu->lock);
    int i = locate(*menu, item, flags);
    if (i < 0) return 0xFFFFFFFFu;
    Item& it = menu->items[static_cast<size_t>(i)];
    DWORD previous = it.flags & MF_CHECKED;
    // Only the check bit is taken from `flags`; MF_BYPOSITION serves the lookup and is not stored.
    // The return value is the old check bit, so 0 means it was unchecked.
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL RemoveMenu(HMENU handle, UINT item, UINT flags) {
    auto menu = findMenu(handle);
    if (!menu) return FALSE;
    std::lock_guard guard(menu->lock);
    int i = locate(*menu, item, flags);
    if (i < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Later items move down one position, so positions a caller remembered past this one are
    // stale.
    menu->items.erase(menu->items.begin() + i);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return RemoveMenu(menu, item, flags); }

int GetMenuItemCount(HMENU handle) {
    auto menu = findMenu(handle);
    if (!menu) return -1;
    std::lock_guard guard(menu->lock);
    return static_cast<int>(menu->items.size());
}

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    auto menu = findMenu(handle);
    if (!menu) return FALSE;
    Tracking t;
    {
        std::lock_guard guard(menu->lock);
        // The copy lets the program change or destroy the menu while it is up without disturbing
        // what is shown.
        t.items = menu->items;
    }
    if (t.items.empty() || !platform::registerSystemClass(u"OrvixPopupMenu", menuProcedure)) return FALSE;
    layout(t, flags, x, y);
    // The window works on `t` through this pointer, so it has to be destroyed before the function
    // returns.
    HWND window = platform::wm::createSystemWindow(u"OrvixPopupMenu", t.screen, &t);
    if (!window) return FALSE;
    {
        std::lock_guard guard(shownLock);
        shown = &t;
    }
    platform::setInputGrab(window);
    // Paints the menu at once instead of leaving it to the loop's first paint message.
    UpdateWindow(window);
    // WM_QUIT can also end the loop; `chosen` is then still 0, and the cleanup below runs as
    // usual.
    platform::runModalLoop([&] { return t.done; });
    platform::setInputGrab(nullptr);
    {
        // Cleared while `t` still exists, so shownMenuItemRect cannot follow a pointer to a
        // finished record.
        std::lock_guard guard(shownLock);
        shown = nullptr;
    }
    DestroyWindow(window);
    // With this flag the identifier is the return value and the owner gets no WM_COMMAND; 0 means
    // nothing was chosen.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
    // Posted rather than sent, so the owner handles the command from its message queue after the
    // menu window is gone.
    if (t.chosen && owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(t.chosen), 0), 0);
    return t.chosen ? TRUE : FALSE;
}

namespace platform {

// Positions count separators, but asking for one gives false, as does a position out of range or
// no menu on screen. Rows are shifted by the menu's corner: a row top of 21 in a menu at 100 gives
// 121.
bool shownMenuItemRect(int position, RECT* screenRect) {
    std::lock_guard guard(shownLock);
    if (!shown || position < 0 || position >= static_cast<int>(shown->rows.size()) || !screenRect) return false;
    if (shown->items[static_cast<size_t>(position)].separator()) return false;
    *screenRect = offsetRect(shown->rows[static_cast<size_t>(position)], shown->screen.left, shown->screen.top);
    return true;
}

}  // namespace platform
