/*
 * Creates the play list's control, turns play-list entries into its rows, and handles the messages
 * that the control should not get unchanged. Each row's item data is a pointer to its entry, and
 * sorting compares those entries rather than the texts shown. Rows are inserted without a number;
 * checking them is what numbers them, so the order of sorting and checking decides which row gets
 * which number. Filling and appending differ in exactly that order.
 */
#include "library/list_view.h"

#include <iterator>

#include "engine/player_state.h"
#include "library/compare_entries.h"
#include "library/list_header.h"
#include "library/list_rows.h"
#include "library/list_texts.h"
#include "library/play_list.h"
#include "platform/controls/header.h"
#include "platform/controls/list_view.h"
#include "platform/shell/gesture.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int listLeft = 0, listTop = 97, listWidth = 238, listHeight = 186;
constexpr DWORD listStyle = WS_CHILD | WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER;
constexpr DWORD listExtendedStyle = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE;
constexpr int columnWidths[] = {41, 208, 60};

LRESULT sendToList(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(listModel.listView, message, wParam, lParam);
}

// A row for entry i at the end of the list: its item data, name and size; no number yet.
int appendEntryRow(uint32_t i) {
    PlayEntry* entry = entryAt(&listModel.playList, i);
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = static_cast<int>(sendToList(LVM_GETITEMCOUNT, 0, 0));
    item.lParam = reinterpret_cast<LPARAM>(entry);
    int row = static_cast<int>(sendToList(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A failed insertion returns a negative row, and no text is written for it.
    if (row < 0) return row;
    WCHAR size[sizeTextChars];
    formatSizeText(size, entry);
    setRowText(row, nameColumn, entryNameText(entry));
    setRowText(row, sizeColumn, size);
    return row;
}

void sortBySetting() {
    // With sortByShuffle the rows stay in the order in which they were inserted.
    if (settings.sortKey != sortByShuffle) sortListView(settings.sortKey);
}

// Fits both columns to the texts present now, so this comes after the rows have their numbers and
// sizes. The name column keeps its fixed width.
void sizeNumberAndSizeColumns() {
    sendToList(LVM_SETCOLUMNWIDTH, orderColumn, LVSCW_AUTOSIZE);
    sendToList(LVM_SETCOLUMNWIDTH, sizeColumn, LVSCW_AUTOSIZE);
}

uint32_t insertColumns() {
    // Only title and artist order survive from the settings; any other key is changed in the
    // setting itself, before the caption is chosen from it.
    if (settings.sortKey != sortByTitle && settings.sortKey != sortByArtist) settings.sortKey = sortByShuffle;
    const WCHAR* captions[] = {orderCaption(settings.sortKey), productCaption, sizeCaption};
    for (int i = 0; i < static_cast<int>(std::size(columnWidths)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = columnWidths[i];
        column.pszText = const_cast<WCHAR*>(captions[i]);
        column.iSubItem = i;
        if (sendToList(LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)) < 0) return 1;
    }
    return 0;
}

// The header draws nothing of its own while the list draws its items.
void drawHeaderItems() {
    for (int i = 0; i < static_cast<int>(std::size(columnWidths)); ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        item.fmt = HDF_OWNERDRAW | HDF_LEFT;
        SendMessageW(listModel.listHeader, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    InvalidateRect(listModel.listHeader, nullptr, TRUE);
}

}  // namespace

uint32_t createListView() {
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, nullptr, listStyle, listLeft, listTop, listWidth, listHeight,
                                ui.mainWindow, reinterpret_cast<HMENU>(static_cast<uintptr_t>(listViewId)),
                                ui.instance, nullptr);
    if (!list) return 0;
    listModel.listView = list;
    // -1 is no row: row 0 is already a valid one.
    listModel.lastFoundRow = -1;
    player.currentRow = -1;
    listModel.listViewBase = subclassChild(list, listViewProc);
    sendToList(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, listExtendedStyle);
    auto back = static_cast<COLORREF>(settings.listBackColour), text = static_cast<COLORREF>(settings.listTextColour);
    sendToList(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
    sendToList(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(back));
    sendToList(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
    uint32_t result = insertColumns();
    // Fetched before drawHeaderItems, which sends to this handle, and after the columns, since
    // each column brings the header item that it changes.
    listModel.listHeader = reinterpret_cast<HWND>(sendToList(LVM_GETHEADER, 0, 0));
    if (ui.drawnHeader) drawHeaderItems();
    ShowWindow(list, SW_SHOW);
    UpdateWindow(list);
    return result;
}

LRESULT listViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The header is a child of the list view, so its draw requests arrive here and not at the main
    // window.
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlType == ODT_HEADER) {
            drawHeaderItem(item);
            return TRUE;
        }
    }
    if (message == WM_LBUTTONDOWN && ui.shRecognizeGesture) {
        SHRGINFO gesture{SHRGINFO_HANDHELD_SIZE, window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                         SHRG_RETURNCMD | SHRG_NOANIMATION};
        // SHRG_RETURNCMD makes the call report a tap-and-hold as its result. Returning 0 then
        // keeps the press from the control, so it neither selects nor activates a row.
        if (ui.shRecognizeGesture(&gesture) == GN_CONTEXTMENU) return 0;
    }
    // Still null for messages that arrive before createListView has stored the result of
    // subclassChild; those get the default handling.
    WNDPROC base = listModel.listViewBase;
    return base ? CallWindowProcW(base, window, message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

void sortListView(uint32_t key) {
    // The control hands compareEntries the item data of two rows, with the key as third argument,
    // so every row's item data must point to a live entry.
    sendToList(LVM_SORTITEMS, key, reinterpret_cast<LPARAM>(&compareEntries));
}

void fillListView() {
    listModel.checkedCount = 0;
    HWND list = listModel.listView;
    if (!list) return;
    // Only a hint that lets the control reserve room at once; the rows themselves come from the
    // loop over the play list.
    sendToList(LVM_SETITEMCOUNT, player.listCount, 0);
    ShowWindow(list, SW_HIDE);
    for (uint32_t i = 0; i < listModel.playList.count; ++i) appendEntryRow(i);
    // Sorting comes before checking: the rows are checked from the top down, so the numbers follow
    // the sorted order. The other way round they would follow the order of the store.
    sortBySetting();
    setRowImage(-1, checkedImage);
    sizeNumberAndSizeColumns();
    ShowWindow(list, SW_SHOW);
    SetFocus(list);
}

void appendListView(uint32_t added) {
    HWND list = listModel.listView;
    if (!list) return;
    uint32_t count = listModel.playList.count;
    sendToList(LVM_SETITEMCOUNT, player.listCount, 0);
    ShowWindow(list, SW_HIDE);
    // With 10 entries of which 3 were added, the loop takes 7, 8 and 9; an `added` of 10 or more
    // takes them all.
    for (uint32_t i = added < count ? count - added : 0; i < count; ++i) {
        int row = appendEntryRow(i);
        // Row by row, because -1 would also check older rows that are unchecked. It must happen
        // before the sort, which moves rows and makes `row` stale; the new numbers therefore
        // follow the order of the store.
        if (row >= 0) setRowImage(row, checkedImage);
    }
    sortBySetting();
    sizeNumberAndSizeColumns();
}
