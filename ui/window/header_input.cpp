/*
 * Runs ahead of the header's own procedure for stylus input. takeHeaderInput installs headerInput
 * and keeps the replaced procedure in ui.listHeaderBase, where passOn finds it. A stylus-down is
 * hit-tested against the columns, offered to the shell's gesture recogniser and, if held, runs a
 * menu to its end inside the same call. The row request is posted after that, and only then does
 * the message reach the header.
 */
#include "ui/window/header_input.h"

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/compare_entries.h"
#include "library/play_list.h"
#include "platform/controls/header.h"
#include "platform/shell/gesture.h"
#include "platform/user/focus.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_menus.h"
#include "ui/window/player_notify.h"

namespace {

constexpr int headerColumns = 3;
constexpr int listColumn = 0, sortColumn = 1;
constexpr int sortMenuRight = 10, sortMenuBottom = 82, sortMenuStep = 18;
constexpr int listMenuLeft = -8, listMenuBottom = 135;

// The right and bottom edges are exclusive, so a point on the border of two columns belongs to the
// right one only. A column whose rectangle cannot be read is skipped; -1 means no column was hit.
int columnAt(HWND header, POINT at) {
    for (int i = 0; i < headerColumns; ++i) {
        RECT r{};
        if (SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) &&
            at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) {
            return i;
        }
    }
    return -1;
}

HMENU menuOf(int column) {
    if (column == listColumn) return ui.listMenu;
    if (column == sortColumn) return ui.sortMenu;
    return nullptr;
}

void showSortMenu(POINT screen) {
    UINT key = settings.sortKey;
    // The menu has no item for the shuffle key, so "On seq number" stands in for it. Only the
    // local key changes; settings.sortKey stays until something is chosen.
    if (key == sortByShuffle) {
        key = sortByPlayOrder;
        checkSortItemAlone(key);
    }
    // y is the menu's bottom edge (TPM_BOTTOMALIGN). Each higher key lifts the menu by one
    // 18-pixel step: key 1 gives screen.y + 64, key 4 gives screen.y + 10.
    int y = screen.y - sortMenuStep * static_cast<int>(key) + sortMenuBottom;
    UINT chosen = static_cast<UINT>(TrackPopupMenu(ui.sortMenu, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTALIGN,
                                                   screen.x + sortMenuRight, y, 0, ui.mainWindow, nullptr));
    // TrackPopupMenu answers 0 when the menu is dismissed, which leaves the order as it was.
    if (chosen) runSortChoice(chosen);
}

// False after "Video off".
bool showListMenu(POINT screen) {
    UINT chosen = static_cast<UINT>(TrackPopupMenu(ui.listMenu, TPM_RETURNCMD | TPM_BOTTOMALIGN, screen.x + listMenuLeft,
                                                   screen.y + listMenuBottom, 0, ui.mainWindow, nullptr));
    return runListCommand(chosen);
}

// The tap-and-hold's menu, when the tap is one. Sets *menuShown; false after "Video off".
bool menuForHold(HWND header, POINT at, bool* menuShown) {
    int column = columnAt(header, at);
    HMENU menu = menuOf(column);
    // Also ends here for column 2, a point outside the columns (-1) and a menu that could not be
    // made.
    if (!menu || !ui.shRecognizeGesture) return true;
    SHRGINFO gesture{SHRGINFO_HANDHELD_SIZE, header, at, SHRG_RETURNCMD};
    if (ui.shRecognizeGesture(&gesture) != GN_CONTEXTMENU) return true;
    *menuShown = true;
    POINT screen = at;
    ClientToScreen(header, &screen);
    if (column == sortColumn) {
        showSortMenu(screen);
        return true;
    }
    return showListMenu(screen);
}

// The current row, the first when there is none, selected and shown with the focus in the list.
void locateCurrentRow() {
    if (player.currentRow == -1) player.currentRow = 0;
    SetFocus(listModel.listView);
    PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, notifyShowRow, player.currentRow);
}

LRESULT passOn(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui.listHeaderBase ? CallWindowProcW(ui.listHeaderBase, header, message, wParam, lParam)
                             : DefWindowProcW(header, message, wParam, lParam);
}

}  // namespace

LRESULT headerInput(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 0;
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP) return passOn(header, message, wParam, lParam);
    bool menuShown = false;
    if (message == WM_LBUTTONDOWN) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Leaves before locateCurrentRow, so neither focus nor selection changes after the display
        // was put out.
        if (!menuForHold(header, at, &menuShown)) return 0;
    }
    locateCurrentRow();
    return menuShown ? 0 : passOn(header, message, wParam, lParam);
}

void takeHeaderInput() {
    if (listModel.listHeader) ui.listHeaderBase = subclassChild(listModel.listHeader, headerInput);
}
