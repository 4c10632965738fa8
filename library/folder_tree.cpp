/*
 * Fills the folder tree control from a scan of either the play-list folder or the current source.
 * fillFolderTree drops the old records, works out what to scan, puts in the title as the level 0
 * row, runs the scan and then adds an error line, the link rows and the records. Every row goes
 * through insertTreeItem, which finds the parent in `library.treeLevelItems`, so rows must arrive
 * parent before child. Record rows carry a pointer into `library.treeEntries`, which treeItemEntry
 * later checks against the store.
 */
#include "library/folder_tree.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/folder_scan.h"
#include "library/library_state.h"
#include "library/playlist_folder.h"
#include "library/tree_description.h"
#include "library/wait_cursor.h"
#include "platform/kernel/errors.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

namespace {

constexpr uint32_t depthMask = 0x3FFF;
constexpr uint32_t firstNetDownError = 10000, lastNetDownError = 11001;
// The longest line, for error 3, takes 31 characters and the terminator.
constexpr size_t errorLineChars = 48;

// Text longer than the slot is cut to leave room for the terminator.
void copyText(std::u16string_view from, WCHAR (&to)[treeTextChars]) {
    size_t length = std::min(from.size(), std::size(to) - 1);
    *std::copy_n(from.begin(), length, to) = 0;
}

void statusBarOne(LPARAM lit) { SendMessageW(ui.mainWindow, WM_PLAYERNOTIFY, centreBar, lit); }

void takeDescription(bool playLists) {
    TreeDescription tree = playLists ? playListTree(library.programFolder) : folderTree(currentPathSlot(), player.sourceIndex);
    copyText(tree.mask, library.treeSpec);
    copyText(tree.title, library.treeTitle);
    copyText(tree.rootPath, library.treeRootPath);
    copyText(tree.parentPath, library.treeParentPath);
    library.treeAtTop = tree.atTop ? 1 : 0;
}

uint32_t scan(bool playLists) {
    EntryStore* store = &library.treeEntries.entries;
    if (playLists) return scanPlayListTree(store, library.treeSpec, 1, playListTreeEntries, playListTreeBytes);
    // The entry limit also selects what is listed: scanMediaTree records media files only when it
    // equals mediaTreeListsFiles.
    if (settings.treeListsFiles) return scanMediaTree(&library.treeEntries, library.treeSpec, 1, mediaTreeEntries, mediaTreeBytes);
    return scanMediaTree(&library.treeEntries, library.treeSpec, 1, folderTreeEntries, folderTreeBytes);
}

void insertErrorLine(uint32_t error) {
    WCHAR line[errorLineChars];
    if (error == ERROR_PATH_NOT_FOUND) {
        formatWide(line, std::size(line), ".ERROR: %u = no such directory =", error);
    } else if (error >= firstNetDownError && error <= lastNetDownError) {
        formatWide(line, std::size(line), ".ERROR: %u = net down ===", error);
    } else {
        formatWide(line, std::size(line), ".ERROR: %u ===========", error);
    }
    // Without a parent pointer the row's datum is just its level, 1, so treeItemEntry finds no
    // record for it.
    insertTreeItem(line, 1, treeKindFolder, nullptr, 0);
    player.engineStatus = static_cast<int32_t>(error);
}

// `folder` is kept as a bare pointer in the row, so it must outlive the row; the callers pass
// buffers in `library`, which the next takeDescription overwrites.
void insertFolderLink(const WCHAR* text, uint32_t kind, const WCHAR* folder) {
    HTREEITEM parent = nullptr;
    insertTreeItem(text, 1, kind, &parent, reinterpret_cast<LPARAM>(folder));
}

void insertRecords() {
    const EntryStore& store = library.treeEntries.entries;
    for (uint32_t i = 0; i < store.count; ++i) {
        PlayEntry* entry = entryAt(&store, i);
        std::u16string_view path(entry->path);
        if (path.empty()) continue;  // a folder the scan took back
        uint32_t word = entryWord0(entry);
        uint32_t kind = (word & treeFileBit) ? entry->fileType : treeKindFolder;
        const WCHAR* name = entry->path + std::min<size_t>(entry->nameOffset, path.size());
        HTREEITEM parent = nullptr;
        // The depth sits in the upper half of the word: 0x00030001 is a file at level 3, placed
        // under the latest level 2 row. Passing `parent` is what makes insertTreeItem store the
        // record pointer.
        insertTreeItem(name, (word >> 16) & depthMask, kind, &parent, reinterpret_cast<LPARAM>(entry));
    }
}

}  // namespace

int treeImageOf(uint32_t kind) {
    switch (kind) {
        case treeKindFolder: return treeImageFolder;
        case fileTypeTxt:
        case fileTypeM3u:
        case fileTypePl: return 2;
        case treeKindUp:
        case treeKindHere:
        case fileTypeMp3:
        case fileTypeOgg:
        case fileTypeWav:
        case fileTypePwi: return static_cast<int>(kind);
        default: return 8;
    }
}

HTREEITEM insertTreeItem(const WCHAR* text, uint32_t level, uint32_t kind, HTREEITEM* parentOut, LPARAM record) {
    if (level >= treeLevels) return nullptr;
    // TVI_SORT orders siblings by text, so the leading space puts folders ahead of files whose
    // names begin with a letter or digit.
    std::u16string shown = kind == treeKindFolder ? u" " : u"";
    shown += text ? text : u"";
    HTREEITEM parent = level == 0 ? TVI_ROOT : library.treeLevelItems[level - 1];
    if (parentOut) *parentOut = parent;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = shown.data();
    insert.item.iImage = insert.item.iSelectedImage = treeImageOf(kind);
    insert.item.lParam = record && parentOut ? record : static_cast<LPARAM>(level);
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(library.treeView, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Later rows one level deeper hang from this one; after a failed insert the null here would
    // put them at the root.
    library.treeLevelItems[level] = item;
    return item;
}

// Only adds rows; those already in the control stay. A scan error does not end the fill: records
// found before it are still shown.
uint32_t fillFolderTree() {
    bool playLists = settings.browseFiles == 0;
    releaseTreeEntries();
    std::fill(std::begin(library.treeLevelItems), std::end(library.treeLevelItems), nullptr);
    takeDescription(playLists);

    insertTreeItem(library.treeTitle, 0, treeKindFolder, nullptr, 0);
    WaitCursor waiting;
    statusBarOne(1);
    findMountedVolumes();
    uint32_t error = scan(playLists);
    statusBarOne(0);
    if (error) insertErrorLine(error);

    if (!playLists) {
        if (!library.treeAtTop) insertFolderLink(u" ..", treeKindUp, library.treeParentPath);
        if (settings.treeListsFiles) insertFolderLink(u" .", treeKindHere, library.treeRootPath);
    } else if (library.treeEntries.entries.count == 0) {
        insertFolderLink(u" .", treeKindHere, library.treeRootPath);
    }
    insertRecords();
    return error;
}

// The datum is compared with record addresses and never dereferenced, so levels and link paths
// give null.
PlayEntry* treeItemEntry(LPARAM datum) {
    const EntryStore& store = library.treeEntries.entries;
    if (datum < firstTreeRecordDatum || !store.data) return nullptr;
    for (uint32_t i = 0; i < store.count; ++i) {
        PlayEntry* entry = entryAt(&store, i);
        if (reinterpret_cast<LPARAM>(entry) == datum) return entry;
    }
    return nullptr;
}

void releaseTreeEntries() {
    freeEntryStore(&library.treeEntries.entries);
    library.treeEntries.matchCount = 0;
}
