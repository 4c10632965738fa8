#pragma once
// The rows and columns of a list view as data: cell texts, finding a row by its text, and the
// order a comparison gives. No windows here. Used inside platform/controls only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/list_view.h"

namespace platform::controls {

struct ListColumn {
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;  // which text of each row the column shows
    std::u16string caption;
};

struct ListRow {
    std::vector<std::u16string> texts;  // by sub-item
    LPARAM data = 0;
    UINT state = 0;
};

// The row's text for a sub-item (empty when it has none).
std::u16string_view cellText(const ListRow& row, int subItem);
void setCellText(ListRow& row, int subItem, std::u16string_view text);

// The first row after `start` (-1: from the top) whose sub-item 0 text equals `text` ignoring
// case; with `wrap` the search goes on from the top up to and including `start`. -1 when none.
int findRow(const std::vector<ListRow>& rows, int start, std::u16string_view text, bool wrap);

// The order of the rows a comparison of their data gives, stable: order[i] is the row that goes
// to place i. Merging needs nothing of the comparison but an answer per pair, so one that is not
// consistent gives some order, never a fault.
std::vector<size_t> sortedOrder(const std::vector<LPARAM>& data, PFNLVCOMPARE compare, LPARAM parameter);

}  // namespace platform::controls
