/*
 * Rows keep only as many texts as were set, so a row may have fewer texts than the list has
 * columns; reading past the end gives empty text and writing there grows the row. The search reads
 * through the same accessor, so short rows need no test of their own. Sorting moves indices only
 * and leaves the data it is given as it was.
 */
#include "platform/controls/list_view_model.h"

#include <algorithm>

#include "platform/kernel/wide_text.h"

namespace platform::controls {

// The view points into the row's own string, so it must not be kept across a setCellText on that
// row.
std::u16string_view cellText(const ListRow& row, int subItem) {
    if (subItem < 0 || static_cast<size_t>(subItem) >= row.texts.size()) return {};
    return row.texts[static_cast<size_t>(subItem)];
}

void setCellText(ListRow& row, int subItem, std::u16string_view text) {
    if (subItem < 0) return;
    if (static_cast<size_t>(subItem) >= row.texts.size()) row.texts.resize(static_cast<size_t>(subItem) + 1);
    row.texts[static_cast<size_t>(subItem)] = std::u16string(text);
}

int findRow(const std::vector<ListRow>& rows, int start, std::u16string_view text, bool wrap) {
    int count = static_cast<int>(rows.size());
    if (count == 0) return -1;
    // With 5 rows and start 2, the passes visit 3, 4 and then 0, 1, 2. An out-of-range start makes
    // the first pass cover every row, so the second is skipped.
    int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int i = first; i < count; ++i) {
        if (equalNoCase(cellText(rows[static_cast<size_t>(i)], 0), text)) return i;
    }
    if (!wrap || first == 0) return -1;
    for (int i = 0; i < first && i < count; ++i) {
        if (equalNoCase(cellText(rows[static_cast<size_t>(i)], 0), text)) return i;
    }
    return -1;
}

std::vector<size_t> sortedOrder(const std::vector<LPARAM>& data, PFNLVCOMPARE compare, LPARAM parameter) {
    std::vector<size_t> order(data.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<size_t> scratch(order.size());
    // Bottom-up merging: runs of width 1, 2, 4, ... ; on a tie the left run goes first.
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            // Both limits stop at the end: for 5 rows and width 2, the run at 4 gets mid = hi = 5
            // and is copied alone.
            size_t mid = std::min(lo + width, order.size());
            size_t hi = std::min(lo + 2 * width, order.size());
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                bool takeRight = compare(data[order[a]], data[order[b]], parameter) > 0;
                scratch[out++] = takeRight ? order[b++] : order[a++];
            }
            while (a < mid) scratch[out++] = order[a++];
            while (b < hi) scratch[out++] = order[b++];
        }
        order.swap(scratch);
    }
    return order;
}

}  // namespace platform::controls
