#pragma once
// The state of one tree view and what its files share: layout, selection, expansion with its
// notification, painting and input. Used inside platform/controls only.

#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/tree_view.h"
#include "platform/controls/tree_view_model.h"

namespace platform::controls {

struct TreeState {
    HWND hwnd = nullptr;
    bool alive = true;
    DWORD style = 0;
    TreeModel model;
    TreeId caret = 0;
    HIMAGELIST images = nullptr;
    int indent = 19;
    HFONT font = nullptr;  // from WM_SETFONT

    // Layout (relayoutTree).
    std::vector<ShownItem> shown;
    int itemHeight = 0;
    RECT view{};
    ScrollBar vertical;    // in items
    ScrollBar horizontal;  // in pixels

    // The stylus press being followed, and the last tap for telling a double tap.
    enum class Press { None, Item, VerticalBar, HorizontalBar } press = Press::None;
    int grab = -1;
    bool lastTapValid = false;
    DWORD lastTapTime = 0;
    POINT lastTapAt{0, 0};
    TreeId lastTapItem = 0;
};

inline constexpr DWORD doubleTapMilliseconds = 500;
inline constexpr int doubleTapPixels = 4;

// Recomputes the items that show, the item height, the scroll bars and the view.
void relayoutTree(TreeState& s);
void redrawTree(TreeState& s);
bool scrollTreeTo(TreeState& s, int firstItem, int x);
void ensureItemVisible(TreeState& s, TreeId id);

// Geometry of the shown item at `index` (client coordinates).
struct ItemGeometry {
    RECT row;       // the whole row
    int levelLeft;  // where the item's image (or label) starts
    int lineX;      // the column of the item's line and button
    bool hasLine;   // the item sits on a line (not a top item without TVS_LINESATROOT)
    RECT icon;      // empty without an image list
    RECT label;
    RECT button;    // empty without TVS_HASBUTTONS or children
};
ItemGeometry itemGeometry(TreeState& s, size_t index);
int shownIndexOf(const TreeState& s, TreeId id);

// TVM_HITTEST in client coordinates.
TreeId hitTestTree(TreeState& s, POINT p, UINT& flags);

// Expands, collapses or toggles (TVE_*). `ask` sends TVN_ITEMEXPANDING first. Returns what
// TVM_EXPAND returns.
bool expandItem(TreeState& s, TreeId id, UINT action, bool ask);
// Makes the item the caret (0: none), opening its parents and scrolling it into view.
void selectTreeItem(TreeState& s, TreeId id);

LRESULT notifyTreeParent(TreeState& s, UINT code, NMHDR* header);

void paintTree(TreeState& s, HDC dc, bool eraseBackground);

LRESULT treeStylus(TreeState& s, UINT message, LPARAM lParam);
void treeKeyDown(TreeState& s, WPARAM key);

}  // namespace platform::controls
