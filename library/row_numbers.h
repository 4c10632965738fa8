#pragma once
// The play order of the checked rows: checking a row gives it the next number, unchecking one
// takes its number away and moves every higher number down by one, so the numbers of the
// checked rows always run 1..checkedCount. The list notifications call these when a row's
// check box changes; the row's entry keeps its number in `playOrder`.

#include <cstdint>

// The row was checked: it gets number checkedCount + 1. Returns 0.
uint32_t checkRow(int row);

// The row was unchecked: its text becomes " " and its entry's playOrder 0x7fff; the rows
// numbered above it move down by one. A row with an empty text is left alone, and one without
// a number only loses its check. Returns 0.
uint32_t uncheckRow(int row);
