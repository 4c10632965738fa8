// The stylus and the keys on a list view.

#include <algorithm>

#include "platform/controls/list_view_internal.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"

namespace platform::controls {
namespace {

// Turns stylus and key messages into scrolling, selection, check box changes and activation. A
// press decides once what it landed on and records that in the ListState; moves and the lift then
// act on the record instead of testing the point anew for a target. Selection and check marks go
// through selectOnly and changeRowState, which notify the parent, so the list may have changed or
// gone when they return.
constexpr int sidewaysStep = 8;  // pixels per arrow press or scroll-bar arrow

// The row must be valid, as it is indexed unchecked. The record is filled in before the parent is
// called, and nothing is read from the list afterwards.
void activate(ListState& s, int row, POINT at) {
    NMITEMACTIVATE record{};
    record.iItem = row;
    record.uNewState = s.rows[static_cast<size_t>(row)].state;
    record.uOldState = record.uNewState;
    record.ptAction = at;
    record.lParam = s.rows[static_cast<size_t>(row)].data;
    notifyParent(s, LVN_ITEMACTIVATE, &record.hdr);
}

int focusedRow(const ListState& s) {
    for (size_t row = 0; row < s.rows.size(); ++row) {
        if (s.rows[row].state & LVIS_FOCUSED) return static_cast<int>(row);
    }
    return -1;
}

bool onCheckBox(const ListState& s, int row, POINT p) {
    if (!checkBoxes(s) || s.columns.empty()) return false;
    RECT box = checkBoxCell(s, row);
    // The cell is 16 pixels wide, but a narrower column cuts it off: in a column 10 wide only its
    // first 10 pixels count.
    return pointIn(box, p) && p.x < columnLeft(s, 0) + s.columns[0].width;
}

void toggleCheckBox(ListState& s, int row) {
    // State image 2 becomes 1; anything else, 0 included, becomes 2.
    UINT next = stateImage(s.rows[static_cast<size_t>(row)].state) == 2 ? 1 : 2;
    changeRowState(s, row, INDEXTOSTATEIMAGEMASK(next), LVIS_STATEIMAGEMASK);
}

void pressDown(ListState& s, POINT p) {
    s.press = ListState::Press::None;
    SetFocus(s.hwnd);
    // Moving the focus sends messages that can run other code, which may have destroyed the list.
    if (!s.alive) return;
    int pos = 0, grab = -1;
    if (pressScrollBar(s.vertical, p, 1, pos, grab)) {
        s.press = ListState::Press::VerticalBar;
        s.grab = grab;
        scrollListTo(s, pos, scrollX(s));
        return;
    }
    if (pressScrollBar(s.horizontal, p, sidewaysStep, pos, grab)) {
        s.press = ListState::Press::HorizontalBar;
        s.grab = grab;
        scrollListTo(s, topRow(s), pos);
        return;
    }
    int row = rowAt(s, p);
    if (row < 0) return;
    if (onCheckBox(s, row, p)) {
        // Recorded before the toggle, because the parent's code runs inside it. A check box press
        // neither selects the row nor activates it on the lift.
        s.press = ListState::Press::CheckBox;
        toggleCheckBox(s, row);
        return;
    }
    s.press = ListState::Press::Row;
    s.pressRow = row;
    selectOnly(s, row);
}

void drag(ListState& s, POINT p) {
    // A negative grab means that no scroll bar thumb is held, so moves after other presses do
    // nothing.
    if (s.grab < 0) return;
    if (s.press == ListState::Press::VerticalBar) scrollListTo(s, dragScrollBar(s.vertical, p, s.grab), scrollX(s));
    if (s.press == ListState::Press::HorizontalBar) scrollListTo(s, topRow(s), dragScrollBar(s.horizontal, p, s.grab));
}

void lift(ListState& s, POINT p) {
    ListState::Press was = s.press;
    // The press is cleared before activate, so the parent's handler already finds it ended.
    s.press = ListState::Press::None;
    s.grab = -1;
    if (was != ListState::Press::Row || !(s.exStyle & LVS_EX_ONECLICKACTIVATE)) return;
    if (rowAt(s, p) == s.pressRow && s.pressRow >= 0) activate(s, s.pressRow, p);
}

}  // namespace

LRESULT listStylus(ListState& s, UINT message, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_LBUTTONDOWN) pressDown(s, p);
    if (message == WM_MOUSEMOVE) drag(s, p);
    if (message == WM_LBUTTONUP) lift(s, p);
    return 0;
}

void listKeyDown(ListState& s, WPARAM key) {
    NMLVKEYDOWN record{};
    record.wVKey = static_cast<WORD>(key);
    notifyParent(s, LVN_KEYDOWN, &record.hdr);
    if (!s.alive) return;
    // Read only after the notification, since the parent may have changed rows or focus in it.
    int focus = focusedRow(s);
    int count = static_cast<int>(s.rows.size());
    switch (key) {
        case VK_UP:
        case VK_DOWN: {
            if (count == 0) return;
            int step = key == VK_UP ? -1 : 1;
            // Without a focused row either arrow goes to row 0. At the ends the target stays put:
            // with 5 rows, down from row 4 gives 4 again.
            int target = focus < 0 ? 0 : std::clamp(focus + step, 0, count - 1);
            selectOnly(s, target);
            return;
        }
        case VK_LEFT: scrollListTo(s, topRow(s), scrollX(s) - sidewaysStep); return;
        case VK_RIGHT: scrollListTo(s, topRow(s), scrollX(s) + sidewaysStep); return;
        case VK_RETURN:
            if (focus >= 0) activate(s, focus, POINT{0, 0});
            return;
        default: return;
    }
}

}  // namespace platform::controls
