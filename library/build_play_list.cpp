#include "library/build_play_list.h"

#include <algorithm>
#include <cstring>

#include "engine/player_state.h"
#include "library/compare_entries.h"
#include "library/folder_scan.h"
#include "library/library_state.h"
#include "library/list_view.h"
#include "library/play_list.h"
#include "library/play_list_lock.h"
#include "library/playlist_file.h"
#include "library/playlist_folder.h"
#include "library/playlist_line.h"
#include "library/scan_listing.h"
#include "library/shuffle.h"
#include "library/wait_cursor.h"
#include "platform/controls/list_view.h"
#include "platform/kernel/memory.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"

namespace {

constexpr uint32_t appendSlotBytes = 256;  // what an append promises each entry it may add
constexpr uint32_t appendExtraBytes = 300;

// Tells the player thread that the store is being changed, for as long as it lives.
class Rebuilding {
public:
    Rebuilding() { player.listRebuilding = 1; }
    ~Rebuilding() { player.listRebuilding = 0; }
    Rebuilding(const Rebuilding&) = delete;
    Rebuilding& operator=(const Rebuilding&) = delete;
};

EntryStore& store() { return listModel.playList; }

// Frees the store; the lock must be held.
void freeStore() {
    if (store().data) player.currentPath.publish(u"");
    freeEntryStore(&store());
    player.listCount = 0;
}

// Hands every line of the play-list file read last to `scan`, as the masks it may mean, until
// one of them adds entries.
template <class Scan>
void forEachLine(bool wide, Scan&& scan) {
    const WCHAR* listPath = currentPathSlot();
    for (uint32_t i = 0; i < library.plLineCount; ++i) {
        for (const std::u16string& mask : playListLineMasks(listPath, library.plText + library.plLineOffsets[i], wide)) {
            uint32_t before = store().count;
            scan(mask.c_str());
            if (store().count > before) break;
        }
    }
}

bool readAs(uint32_t result, bool* wide) {
    *wide = result == playListReadUtf16;
    return result == playListReadAnsi || result == playListReadUtf16;
}

// Steps 3 and 4 of a build: the source's records into the empty store. 0 or the file's error.
uint32_t scanSource() {
    const WCHAR* slot = currentPathSlot();
    if (settings.browseFiles) {
        if (slot[0] == u'.') ++slot;
        scanFiles(&store(), slot, 0, maxListEntries, maxListBytes);
        return 0;
    }
    uint32_t read = readPlayListFile(slot);
    bool wide = false;
    if (!readAs(read, &wide)) return read;
    forEachLine(wide, [](const WCHAR* line) { scanFiles(&store(), line, 0, maxListEntries, maxListBytes); });
    return 0;
}

// Keeps the records in a block of their own with room for appends behind them. The lock must be
// held. False when that block cannot be had (the scan's block is kept).
bool keepWithReserve() {
    EntryStore& s = store();
    uint32_t spare = maxListEntries - std::min(s.count, maxListEntries);
    // The last record may end past the byte limit: never count room below nothing.
    uint32_t left = s.used < maxListBytes ? maxListBytes - s.used : 0;
    uint32_t reserveBytes = std::min(spare * appendSlotBytes + appendExtraBytes, left);
    uint32_t blockBytes = s.used;
    listModel.reserveSlots = 0;
    if (spare > 0) {
        blockBytes += reserveBytes;
        listModel.reserveSlots = spare;
    }
    listModel.listCapacity = spare + s.count;

    auto* block = static_cast<uint8_t*>(LocalAlloc(LPTR, blockBytes));
    if (!block) return false;
    std::memcpy(block, s.data, s.used);
    LocalFree(s.data);
    s.data = block;
    s.dataBytes = blockBytes;
    return true;
}

// Room an append may still fill: entries and bytes beyond what is stored.
ScanLimits appendLimits() {
    const EntryStore& s = store();
    uint32_t room = std::min(maxListEntries - std::min(s.count, maxListEntries), listModel.reserveSlots);
    return {s.count + room, s.used + room * appendSlotBytes + appendExtraBytes};
}

uint32_t scanAppend(const WCHAR* mask) {
    ScanLimits limits = appendLimits();
    return scanFiles(&store(), mask, 0, limits.maxCount, limits.maxBytes);
}

}  // namespace

uint32_t buildPlayList() {
    WaitCursor waiting;
    Rebuilding rebuilding;
    {
        PlayListLock held;
        freeStore();
        listModel.currentOrder = 0;
    }
    findMountedVolumes();
    SendMessageW(listModel.listView, LVM_DELETEALLITEMS, 0, 0);
    listModel.checkedCount = 0;  // the numbers went with the rows
    if (settings.sortKey != sortByTitle && settings.sortKey != sortByArtist) settings.sortKey = sortByShuffle;

    bool kept = false;
    {
        PlayListLock held;
        uint32_t error = scanSource();
        if (error || store().count == 0) {
            freeStore();
            // The shuffle table still comes with the first build: an append into this empty
            // list shuffles into it and keeps the play mode the menu shows.
            makeShuffleOrder(0, true);
            return error;
        }
        makeShuffleOrder(store().count, true);
        kept = keepWithReserve();
        player.listCount = store().count;
    }
    if (kept) fillListView();
    return 0;
}

namespace {

// After an append's scan: the reserve shrinks by what it added, the new rows are numbered and shown.
uint32_t finishAppend(uint32_t countBefore, uint32_t reserveBefore) {
    uint32_t added = store().count - countBefore;
    if (added == 0) return 0;
    listModel.reserveSlots = reserveBefore - std::min(added, reserveBefore);
    {
        PlayListLock held;
        makeShuffleOrder(store().count, false);
        player.listCount = store().count;
    }
    appendListView(added);
    return 0;
}

}  // namespace

bool makeStoreToAppendTo() {
    if (listModel.playList.data) return true;
    PlayListLock held;
    if (makeEmptyPlayListStore(&listModel.playList) != 0) return false;
    listModel.currentOrder = 0;
    library.shuffleCount = 0;
    listModel.reserveSlots = maxListEntries;
    listModel.listCapacity = maxListEntries;
    return true;
}

uint32_t appendPlayList() {
    Rebuilding rebuilding;
    uint32_t reserveBefore = listModel.reserveSlots;
    uint32_t countBefore = store().count;
    {
        PlayListLock held;
        const WCHAR* slot = currentPathSlot();
        if (settings.browseFiles) {
            findMountedVolumes();
            scanAppend(slot);
        } else {
            bool wide = false;
            if (readAs(readPlayListFile(slot), &wide)) {
                forEachLine(wide, [](const WCHAR* line) {
                    uint32_t before = store().count;
                    scanAppend(line);
                    uint32_t added = store().count - before;
                    listModel.reserveSlots -= std::min(added, listModel.reserveSlots);
                });
            }
        }
    }
    return finishAppend(countBefore, reserveBefore);
}

uint32_t appendFileMask(const WCHAR* mask) {
    if (!makeStoreToAppendTo()) return 0;
    Rebuilding rebuilding;
    uint32_t reserveBefore = listModel.reserveSlots;
    uint32_t countBefore = store().count;
    {
        PlayListLock held;
        findMountedVolumes();
        scanAppend(mask);
    }
    return finishAppend(countBefore, reserveBefore);
}

void releasePlayList() {
    {
        PlayListLock held;
        freeStore();
    }
    releasePlayListText();
}
