/*
 * Reads and writes the list's rows purely through messages and turns a row's item data back into
 * its play-list record. The data is a bare pointer, so it is matched against the current store
 * before anything is read through it. Rows are found by their column 0 text, which must therefore
 * match formatOrderNumber's output exactly.
 */
#include "library/list_rows.h"

#include "library/list_texts.h"
#include "library/play_list.h"
#include "library/play_list_lock.h"
#include "platform/controls/list_view.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace {

LRESULT sendToList(UINT message, WPARAM wParam, const void* record) {
    return SendMessageW(listModel.listView, message, wParam, reinterpret_cast<LPARAM>(record));
}

// A row that does not exist yields 0, which storedEntry turns into null.
LPARAM rowData(int row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    return sendToList(LVM_GETITEMW, 0, &item) ? item.lParam : 0;
}

// The record that `data` points to when it is the start of a record of the store: a row may
// still carry a pointer into a block that a build has since freed.
PlayEntry* storedEntry(LPARAM data) {
    const EntryStore& store = listModel.playList;
    if (!data || !store.data) return nullptr;
    // Only addresses are compared, so a stale pointer is never followed; the cost is a walk over
    // the store for each lookup.
    for (uint32_t i = 0; i < store.count; ++i) {
        PlayEntry* entry = entryAt(&store, i);
        if (reinterpret_cast<LPARAM>(entry) == data) return entry;
    }
    return nullptr;
}

}  // namespace

int findNumberedRow(uint32_t number, int after) {
    // A list view that is gone answers 0, which would read as row 0.
    if (!IsWindow(listModel.listView)) return -1;
    WCHAR text[orderTextChars];
    formatOrderNumber(text, number);
    LVFINDINFOW find{};
    // Without a partial-match flag the whole text must agree, so a search for " 1" passes over "
    // 12".
    find.flags = LVFI_STRING | LVFI_WRAP;
    find.psz = text;
    return static_cast<int>(sendToList(LVM_FINDITEMW, static_cast<WPARAM>(after), &find));
}

uint32_t rowNumber(int row, bool* empty) {
    // Starting out empty makes a missing row read as number 0 with `empty` set, while an
    // unnumbered row's " " gives 0 with `empty` clear.
    WCHAR text[orderTextChars] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(orderTextChars);
    sendToList(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), &item);
    if (empty) *empty = text[0] == 0;
    return parseOrderNumber(text);
}

void setRowText(int row, int column, const WCHAR* text) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<WCHAR*>(text);
    sendToList(LVM_SETITEMTEXTW, static_cast<WPARAM>(row), &item);
}

void setRowNumber(int row, uint32_t number) {
    WCHAR text[orderTextChars];
    formatOrderNumber(text, number);
    setRowText(row, 0, text);
}

void setRowImage(int row, uint32_t image) {
    LVITEMW item{};
    // The macro shifts the image index into the state bits: checkedImage, 2, becomes 0x2000.
    item.state = INDEXTOSTATEIMAGEMASK(image);
    item.stateMask = LVIS_STATEIMAGEMASK;
    sendToList(LVM_SETITEMSTATE, static_cast<WPARAM>(row), &item);
}

PlayEntry* rowEntry(int row) { return storedEntry(rowData(row)); }

int32_t rowEntryIndex(int row) {
    // The message is sent before the lock is taken, because the list's thread may need that lock
    // before it can answer.
    LPARAM data = rowData(row);
    PlayListLock held;
    const PlayEntry* entry = storedEntry(data);
    return entry ? entry->index : -1;
}
