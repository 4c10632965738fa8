#pragma once
// The list view that shows the play list: a report view with check boxes below the panel, one
// row per entry with its play-order number, file name and size. The check boxes and numbers are
// the play order (row_numbers.h); the rows' item data point to their entries.

#include <cstdint>

#include "platform/user/types.h"

// Makes the list view (control 5201) in the main window with its columns, styles and colours,
// and, while `drawnHeader` is 1, owner-drawn header items. Returns 0 (also when the control
// itself cannot be made: the list is then not shown), or 1 when a column could not be inserted.
uint32_t createListView();

// The list view's procedure: draws the header's items, swallows the tap-and-hold gesture, and
// hands everything else to the control.
LRESULT listViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Orders the rows by sort key `key` (compareEntries over their entries); the rows keep their
// numbers and check boxes.
void sortListView(uint32_t key);

// Rebuilds every row from the play list, sorted by `sortKey` (unless 0), then checks them all in
// row order, which numbers them 1..n from the top; shows the list and gives it the focus.
void fillListView();

// Adds rows for the last `added` entries of the play list and checks them, which numbers them
// after the existing numbers; sorts all rows by `sortKey` (unless 0). The list stays hidden.
void appendListView(uint32_t added);
