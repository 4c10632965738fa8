#include "library/choose_entry.h"

#include <algorithm>
#include <string_view>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "library/library_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "library/play_list_lock.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr WPARAM showRowCode = 8;  // WM_PLAYERNOTIFY: select and show the row in lParam

// Finds number `n`, searching on from the row it was found at last.
int findNumber(uint32_t n) {
    int after = listModel.lastFoundRow;
    if (after < 0 || static_cast<uint32_t>(after) >= player.listCount) {
        after = -1;
        listModel.lastFoundRow = -1;
    }
    return findNumberedRow(n, after);
}

// Unchecks the row just played; `playing` is cleared while the list hears of it.
void uncheckPlayed(int row) {
    uint32_t wasPlaying = player.playing;
    player.playing = 0;
    setRowImage(row, uncheckedImage);
    player.playing = wasPlaying;
}

// The next number in sequence mode: moving on unchecks the row just played, whose followers
// then move down, so that the same number names the next row.
uint32_t nextInSequence(uint32_t n, int32_t direction) {
    int row = findNumber(n);
    if (row >= 0 && direction != 0) {
        uncheckPlayed(row);
    } else if (row < 0) {
        n = n + 1 > listModel.checkedCount ? 1 : n + 1;
    }
    return direction == -1 ? listModel.checkedCount : n;
}

// The next number in wrapping mode. A number beyond the last (the rows were renumbered under
// it) wraps like the last one, so that a wrapping list never ends while rows are checked.
uint32_t nextWrapping(uint32_t n, int32_t direction) {
    uint32_t checked = listModel.checkedCount;
    if (direction == -1) return n == 1 || n > checked ? checked : n - 1;
    if (direction == 1) return n >= checked ? 1 : n + 1;
    return n;
}

// Modes 0 and 1: the row of the next number, -1 when there is none.
int chooseByNumber(int32_t direction) {
    uint32_t n = listModel.currentOrder;
    if (n == 0) {
        n = 1;
        listModel.lastFoundRow = -1;
    } else {
        n = settings.playMode == playModeSequence ? nextInSequence(n, direction) : nextWrapping(n, direction);
    }
    listModel.currentOrder = n;
    int row = findNumber(n);
    if (row < 0) {
        listModel.currentOrder = 0;
        return -1;
    }
    listModel.lastFoundRow = row;
    return row;
}

// Mode 4: the next row of the shuffle order, -1 without one.
int chooseShuffled(int32_t direction) {
    PlayListLock held;  // a build remakes the order
    uint32_t count = library.shuffleCount;
    if (!library.shuffleOrder || count == 0) return -1;
    uint32_t position = listModel.shufflePosition;
    if (direction == -1) {
        if (position == 0 || position > count) position = count;
        position -= 1;
    } else {
        position = position + 1 >= count ? 0 : position + 1;
    }
    listModel.shufflePosition = position;
    return static_cast<int>(library.shuffleOrder[position]);
}

}  // namespace

int32_t chooseNextEntry(int32_t direction) {
    if (listModel.reloadOrder) {
        int32_t row = player.orderRow;
        listModel.currentOrder = player.orderRowValid && row >= 0 ? rowNumber(row) : 0;
        listModel.reloadOrder = 0;
    }
    player.orderRowValid = 0;
    player.orderRow = 0;

    int row = settings.playMode == playModeShuffle ? chooseShuffled(direction) : chooseByNumber(direction);
    int32_t result = row >= 0 ? rowEntryIndex(row) : -1;
    if (listModel.checkedCount == 0) {
        setRowImage(-1, uncheckedImage);
        result = -1;
    }
    if (result < 0) row = -1;
    if (row >= 0 && !listModel.listSaving && ui.mainWindow) {
        PostMessageW(ui.mainWindow, WM_PLAYERNOTIFY, showRowCode, row);
    }
    player.currentEntry = result;
    player.currentRow = row;
    return result;
}

uint32_t copyEntryPath(uint32_t index, WCHAR* out, uint32_t capacity, uint32_t* nameOffset) {
    PlayListLock held;
    const EntryStore& store = listModel.playList;
    if (!out || !store.data || index >= store.count) return resultInvalidParameter;
    const PlayEntry* entry = entryAt(&store, index);
    std::u16string_view path(entry->path);
    if (path.size() >= capacity) return resultInvalidParameter;
    *std::copy(path.begin(), path.end(), out) = 0;
    if (nameOffset) *nameOffset = entry->nameOffset;
    return 0;
}
