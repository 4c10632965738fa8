#pragma once
// The state of one list view and what its files share: layout, state changes with their
// notifications, scrolling, painting and input. Used inside platform/controls only.

#include <memory>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/list_view.h"
#include "platform/controls/list_view_model.h"
#include "platform/controls/scroll_bar.h"

namespace platform::controls {

struct ListState {
    HWND hwnd = nullptr;
    HWND header = nullptr;
    bool alive = true;
    DWORD exStyle = 0;
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    COLORREF background = windowColour;
    COLORREF text = windowTextColour;
    COLORREF textBackground = windowColour;
    HFONT font = nullptr;  // from WM_SETFONT
    int selectionMark = -1;

    // Layout (relayoutList): the rows' area below the header and beside the scroll bars.
    int headerHeight = 0;
    int rowHeight = 0;
    RECT view{};
    ScrollBar vertical;    // in rows
    ScrollBar horizontal;  // in pixels

    // The stylus press being followed.
    enum class Press { None, Row, CheckBox, VerticalBar, HorizontalBar } press = Press::None;
    int pressRow = -1;
    int grab = -1;
};

// Layout in pixels.
inline constexpr int checkBoxSlot = 16;  // the state image's cell at the left of column 0
inline constexpr int labelMargin = 2;    // from the state image (or the cell's edge) to the label
inline constexpr int cellMargin = 4;     // from a sub-item cell's edge to its text

// Works out header height, row height, scroll bars and the rows' area, keeps the scroll
// positions in range and moves the header with the horizontal scrolling.
void relayoutList(ListState& s);
void redrawList(ListState& s);

int topRow(const ListState& s);
int scrollX(const ListState& s);
// Scrolls to a first row and a horizontal offset (each kept in range); true when it moved.
bool scrollListTo(ListState& s, int firstRow, int x);
void ensureRowVisible(ListState& s, int row);

// Geometry in client coordinates: the row's rectangle across all columns, the left edge of a
// column's cell, the check box cell, where the label of column 0 starts.
RECT rowRect(const ListState& s, int row);
int columnLeft(const ListState& s, size_t column);
RECT checkBoxCell(const ListState& s, int row);
int labelLeft(const ListState& s);
// The row under a client point in the rows' area, -1 when none.
int rowAt(const ListState& s, POINT p);
int autoWidth(const ListState& s, size_t column);

bool checkBoxes(const ListState& s);
UINT stateImage(UINT state);

// Changes the masked state bits of one row: LVN_ITEMCHANGING first (nonzero refuses), then the
// change, then LVN_ITEMCHANGED. A row taking LVIS_FOCUSED first takes it from the row that had
// it. False when refused, or when the row went away meanwhile.
bool changeRowState(ListState& s, int row, UINT state, UINT mask);
// Selects and focuses one row alone and makes it the selection mark.
void selectOnly(ListState& s, int row);
LRESULT notifyParent(ListState& s, UINT code, NMHDR* header);

void paintList(ListState& s, HDC dc);

LRESULT listStylus(ListState& s, UINT message, LPARAM lParam);
void listKeyDown(ListState& s, WPARAM key);

// The header class, registered with the list view.
bool registerHeaderClass();

}  // namespace platform::controls
