#pragma once
// What plays next: the chooser of the player thread, and the path of a chosen entry.

#include <cstdint>

#include "platform/types.h"

// The `index` of the entry to play next, or -1 when there is none; also kept in `currentEntry`,
// with its row in `currentRow`. `direction` is 1 forward, -1 backward, anything else stay
// (forward in the shuffle mode). By `playMode`:
//  - 0: the rows by number; moving on unchecks the row just played, so the list ends when no
//    row is left checked;
//  - 1: the rows by number, wrapping at both ends; rows stay checked;
//  - 4: the shuffle order of all rows, wrapping.
// With no row checked every mode answers -1 and leaves every row unchecked. A reload request
// (`reloadOrder`) first takes the current number from the row `orderRow`. A row chosen while
// the list is not being saved is shown: WM_PLAYERNOTIFY code 8 with the row is posted to the
// main window. Reaches the list view only through sent messages, so the player thread may call
// it while the user-interface thread dispatches.
int32_t chooseNextEntry(int32_t direction);

// Copies the path of entry `index` with its terminator into `out` (`capacity` characters) and
// gives where its file name starts. Any thread. 0, or 87 when there is no such entry or the
// path does not fit.
uint32_t copyEntryPath(uint32_t index, WCHAR* out, uint32_t capacity, uint32_t* nameOffset);
