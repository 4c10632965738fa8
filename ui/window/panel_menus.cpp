/*
 * Builds the panel's popup menus and carries out what is chosen in them. The check marks mirror
 * settings.playMode and settings.sortKey: they are set when the menus are made and moved with each
 * choice. Sort item identifiers are the sort keys themselves, so a chosen item goes straight to
 * sorting. A sort choice updates mark, setting and caption before it touches the rows.
 */
#include "ui/window/panel_menus.h"

#include <string>

#include "library/compare_entries.h"
#include "library/library_state.h"
#include "library/list_rows.h"
#include "library/list_texts.h"
#include "library/list_view.h"
#include "library/play_list.h"
#include "library/wait_cursor.h"
#include "platform/controls/header.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "settings/settings_state.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"

namespace {

// The loop in checkSortItemAlone needs the keys between these two to be consecutive.
constexpr UINT firstSortKey = sortByTitle, lastSortKey = sortBySize;

// artistMarks packs two characters, the low word before "artist" and the high word after it:
// 0x005D005B gives "On [artist]".
std::u16string artistItemText() {
    std::u16string text = u"On ";
    text += static_cast<WCHAR>(LOWORD(settings.artistMarks));
    text += u"artist";
    text += static_cast<WCHAR>(HIWORD(settings.artistMarks));
    return text;
}

// Both marks are cleared first, so exactly one is left. Any nonzero play mode counts as random.
void checkPlayModeItem() {
    CheckMenuItem(ui.listMenu, listMenuSequence, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(ui.listMenu, listMenuRandom, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(ui.listMenu, settings.playMode ? listMenuRandom : listMenuSequence, MF_BYCOMMAND | MF_CHECKED);
}

HMENU makeListMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuW(menu, MF_STRING, listMenuLocate, u"Locate current");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, listMenuCheckAll, u"Check all");
    AppendMenuW(menu, MF_STRING, listMenuUncheckAll, u"Uncheck all");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (settings.playMode == 0 ? MF_CHECKED : 0), listMenuSequence, u"Play sequence");
    AppendMenuW(menu, MF_STRING | (settings.playMode != 0 ? MF_CHECKED : 0), listMenuRandom, u"Play random");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, listMenuVideoOff, u"Video off (joypad in)");
    return menu;
}

HMENU makeSortMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    // The string only has to last until AppendMenuW returns, since the menu keeps its own copy.
    std::u16string artist = artistItemText();
    AppendMenuW(menu, MF_STRING, sortByTitle, u"On title");
    AppendMenuW(menu, MF_STRING, sortByArtist, artist.c_str());
    AppendMenuW(menu, MF_STRING, sortByPlayOrder, u"On seq number");
    AppendMenuW(menu, MF_STRING, sortBySize, u"On size");
    // The shuffle key has no item of its own, so the mark goes to "On seq number" while the
    // setting keeps its value.
    UINT key = settings.sortKey == sortByShuffle ? sortByPlayOrder : settings.sortKey;
    CheckMenuItem(menu, key, MF_BYCOMMAND | MF_CHECKED);
    return menu;
}

}  // namespace

void createPanelMenus() {
    ui.listMenu = makeListMenu();
    ui.sortMenu = makeSortMenu();
    ui.treeMenu = CreatePopupMenu();
}

bool runListCommand(UINT command) {
    switch (command) {
        case listMenuCheckAll:
        case listMenuUncheckAll:
            // Row -1 stands for every row.
            setRowImage(-1, command == listMenuCheckAll ? checkedImage : uncheckedImage);
            // Comes after the rows have changed, so the count ends at 0 whatever the single
            // changes made of it.
            if (command == listMenuUncheckAll) listModel.checkedCount = 0;
            listModel.reloadOrder = 1;
            return true;
        // The false travels through showListMenu and menuForHold to headerInput, which then stops
        // without moving the focus.
        case listMenuVideoOff: setDisplayPower(displayOffRequest); return false;
        case listMenuSequence:
        case listMenuRandom:
            settings.playMode = command == listMenuSequence ? playModeSequence : playModeShuffle;
            checkPlayModeItem();
            return true;
        // Takes "Locate current" and the 0 of a dismissed menu alike; the row is then located by
        // headerInput.
        default: return true;
    }
}

void checkSortItemAlone(UINT key) {
    for (UINT k = firstSortKey; k <= lastSortKey; ++k) CheckMenuItem(ui.sortMenu, k, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(ui.sortMenu, key, MF_BYCOMMAND | MF_CHECKED);
}

void runSortChoice(UINT key) {
    // Only the upper end is limited. Key 0 would leave no item checked, but showSortMenu does not
    // pass it.
    if (key > lastSortKey) key = lastSortKey;
    checkSortItemAlone(key);
    settings.sortKey = key;
    relabelSortCaption(key);
    // With no row checked, choosing play order still changes mark, setting and caption, but the
    // rows stay where they are.
    if (key != sortByPlayOrder) {
        sortListView(key);
    } else if (listModel.checkedCount > 0) {
        WaitCursor waiting;
        sortListView(key);
    }
}

void relabelSortCaption(uint32_t key) {
    HWND header = listModel.listHeader;
    if (!header) return;
    if (!ui.drawnHeader) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT;
        // The cast only satisfies the structure's type; HDM_SETITEMW reads the text and does not
        // write to it.
        item.pszText = const_cast<WCHAR*>(orderCaption(key));
        item.fmt = HDF_STRING;
        SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    InvalidateRect(header, nullptr, TRUE);
}
