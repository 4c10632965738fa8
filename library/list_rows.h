#pragma once
// The rows of the play list, reached through messages sent to the list view, so that any
// thread may call these while the list view's thread dispatches.

#include <cstdint>

#include "library/play_entry.h"
#include "platform/types.h"

inline constexpr uint32_t uncheckedImage = 1;  // the check box as the row's state image
inline constexpr uint32_t checkedImage = 2;

// The row whose column-0 text is exactly `number` as " %u", searching on after row `after`
// (-1: from the top) and wrapping; -1 when there is none.
int findNumberedRow(uint32_t number, int after);

// The number in the row's column-0 text; 0 when it holds none or there is no such row. With
// `empty` given, also whether that text is empty.
uint32_t rowNumber(int row, bool* empty = nullptr);

// Writes `text` into a column of the row.
void setRowText(int row, int column, const WCHAR* text);

// Writes " %u", or " " for number 0, into the row's column 0.
void setRowNumber(int row, uint32_t number);

// Sets the state image of a row, or of every row in order for row -1. Each change reaches the
// list's parent as LVN_ITEMCHANGED before this returns.
void setRowImage(int row, uint32_t image);

// The entry whose record the row's item data points to, only while that is a record of the
// current store; null otherwise. For the thread that owns the list view and the store.
PlayEntry* rowEntry(int row);

// The `index` of the row's entry, -1 when the row or its entry is missing. Any thread.
int32_t rowEntryIndex(int row);
