#pragma once
// The play list: its entry store, the numbering of its checked rows, the chooser's position and
// the list view that shows it (the chooser's answers and the user's requests live in the
// player-state record, engine/player_state.h). Builds, appends and the numbering run on the
// user-interface thread; the chooser also runs on the player thread, where it reaches the rows
// only through sent messages. The words both threads touch are SharedWords; the store itself
// is changed and read across threads only under the store lock (play_list_lock.h).

#include <cstdint>

#include "engine/shared_word.h"
#include "library/entry_store.h"
#include "platform/user/types.h"

inline constexpr int listViewId = 5201;
inline constexpr int orderColumn = 0, nameColumn = 1, sizeColumn = 2;  // the list view's columns

struct PlayListModel {
    EntryStore playList;        // its count is the player's `listCount`
    Shared32 checkedCount;      // checked rows: the highest play-order number in use
    Shared32 currentOrder;      // play-order number of the entry chosen last, 0 none
    SharedS32 lastFoundRow;     // where the current number was found last, -1 none
    Shared32 reloadOrder;       // re-read currentOrder from the row `orderRow` before the next choice
    Shared32 shufflePosition;   // the shuffle mode's place in `shuffleOrder`
    Shared32 listSaving;        // the file page is saving the list: the chooser selects no row
    uint32_t reserveSlots;      // entries an append may still add
    uint32_t listCapacity;      // listCount + reserveSlots after a build

    // The list view (made with the main window, before the player thread starts) and its header.
    HWND listView;
    HWND listHeader;
    WNDPROC listViewBase;  // the list view's own procedure, behind listViewProc
};

extern PlayListModel listModel;
