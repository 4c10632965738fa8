#include "library/row_numbers.h"

#include "library/list_rows.h"
#include "library/play_list.h"

namespace {

void setPlayOrder(int row, uint16_t order) {
    if (PlayEntry* entry = rowEntry(row)) entry->playOrder = order;
}

}  // namespace

uint32_t checkRow(int row) {
    PlayEntry* entry = rowEntry(row);
    if (!entry) return 0;  // not a row of the list
    uint32_t number = listModel.checkedCount += 1;
    setRowNumber(row, number);
    entry->playOrder = static_cast<uint16_t>(number);
    return 0;
}

uint32_t uncheckRow(int row) {
    uint32_t checked = listModel.checkedCount;
    if (checked == 0) {
        setRowNumber(row, 0);
        setPlayOrder(row, playOrderUnchecked);
        return 0;
    }
    bool empty = false;
    uint32_t number = rowNumber(row, &empty);
    if (empty) return 0;
    setRowNumber(row, 0);
    setPlayOrder(row, playOrderUnchecked);
    // A checked row without a number took no part in the numbering: renumbering from 0 would
    // give the first row " 0" and count one row too few.
    if (number == 0) return 0;
    int found = row;
    for (uint32_t j = number + 1; j <= checked; ++j) {
        found = findNumberedRow(j, found);
        if (found < 0) {
            found = row;
            continue;
        }
        setRowNumber(found, j - 1);
        setPlayOrder(found, static_cast<uint16_t>(j - 1));
    }
    listModel.checkedCount = checked - 1;
    return 0;
}
