// The stylus and the keys on a tree view: selecting, buttons, double taps, the tap-and-hold
// gesture, scrolling, and moving the caret with the keys.

#include <cstdlib>

#include "platform/controls/tree_view_internal.h"
#include "platform/kernel/time.h"
#include "platform/shell/gesture.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

// Turns presses, drags and keys into calls that scroll, select or expand. A press is tried in
// order against the vertical bar, the horizontal bar, an item's button and the item itself, and
// the first match decides. The kind of press and the grab offset stay in TreeState for the moves
// that follow, while the last tap is kept there to detect a double tap. Each notification can run
// code that ends the window, so the alive flag is checked before the state is used further. This
// constant is the horizontal bar's step in pixels; the vertical bar counts in items and uses 1.
constexpr int sidewaysStep = 8;

// Asks the parent whether it takes the gesture; when it does not, recognises it here. True when a
// tap-and-hold was recognised, which ends the press.
bool gestureTaken(TreeState& s, TreeId id, POINT client) {
    NMRGINFO record{};
    record.ptAction = client;
    // The parent gets the point in screen coordinates, while SHRecognizeGesture below is given the
    // client point with this window.
    ClientToScreen(s.hwnd, &record.ptAction);
    record.dwItemSpec = reinterpret_cast<DWORD_PTR>(toHandle(id));
    // False covers three cases: the parent took the gesture, the window is gone, or no hold was
    // recognised. The caller therefore checks alive itself before going on with the tap.
    if (notifyTreeParent(s, NM_RECOGNIZEGESTURE, &record.hdr) != 0 || !s.alive) return false;
    SHRGINFO gesture{sizeof(SHRGINFO), s.hwnd, client, SHRG_RETURNCMD};
    if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU || !s.alive) return false;
    notifyTreeParent(s, GN_CONTEXTMENU, &record.hdr);
    return true;
}

bool isDoubleTap(const TreeState& s, TreeId id, POINT p, DWORD now) {
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to
    // 0x00000064 it gives 0x164, or 356 ms, which is within 500.
    return s.lastTapValid && s.lastTapItem == id && now - s.lastTapTime <= doubleTapMilliseconds &&
           std::abs(p.x - s.lastTapAt.x) <= doubleTapPixels && std::abs(p.y - s.lastTapAt.y) <= doubleTapPixels;
}

void doubleTap(TreeState& s, TreeId id) {
    NMHDR record{};
    if (notifyTreeParent(s, NM_DBLCLK, &record) != 0 || !s.alive) return;
    // A double tap beside the items carries id 0: the parent still hears of it, but nothing is
    // toggled.
    if (id) expandItem(s, id, TVE_TOGGLE, true);
}

void pressDown(TreeState& s, POINT p) {
    s.press = TreeState::Press::None;
    // Moving the focus sends messages that can run other code, hence the check right after it.
    SetFocus(s.hwnd);
    if (!s.alive) return;
    int pos = 0, grab = -1;
    if (pressScrollBar(s.vertical, p, 1, pos, grab)) {
        s.press = TreeState::Press::VerticalBar;
        s.grab = grab;
        scrollTreeTo(s, pos, s.horizontal.pos);
        return;
    }
    if (pressScrollBar(s.horizontal, p, sidewaysStep, pos, grab)) {
        s.press = TreeState::Press::HorizontalBar;
        s.grab = grab;
        scrollTreeTo(s, s.vertical.pos, pos);
        return;
    }
    UINT flags = 0;
    TreeId id = hitTestTree(s, p, flags);
    if (flags & TVHT_ONITEMBUTTON) {
        // A tap on a button neither selects nor counts as the first half of a double tap; two
        // quick taps simply toggle twice.
        s.lastTapValid = false;
        expandItem(s, id, TVE_TOGGLE, true);
        return;
    }
    // Indent and the space right of the label belong to a row but do not select it; such a tap is
    // treated like one on empty ground.
    if (!(flags & TVHT_ONITEM)) id = 0;
    s.press = TreeState::Press::Item;
    if (id) {
        selectTreeItem(s, id);
        if (!s.alive) return;
        if (gestureTaken(s, id, p)) {
            s.press = TreeState::Press::None;
            s.lastTapValid = false;
            return;
        }
        if (!s.alive) return;
    }
    DWORD now = GetTickCount();
    if (isDoubleTap(s, id, p, now)) {
        // The pair is used up before the handler runs, so a third quick tap starts a new pair
        // instead of making another double tap.
        s.lastTapValid = false;
        doubleTap(s, id);
        return;
    }
    s.lastTapValid = true;
    s.lastTapItem = id;
    s.lastTapAt = p;
    s.lastTapTime = now;
}

void drag(TreeState& s, POINT p) {
    // A negative grab means no thumb is held, so moves after other presses scroll nothing.
    if (s.grab < 0) return;
    if (s.press == TreeState::Press::VerticalBar) scrollTreeTo(s, dragScrollBar(s.vertical, p, s.grab), s.horizontal.pos);
    if (s.press == TreeState::Press::HorizontalBar) scrollTreeTo(s, s.vertical.pos, dragScrollBar(s.horizontal, p, s.grab));
}

TreeId shownAt(const TreeState& s, int index) {
    // Out-of-range indexes give 0, which lets the arrow keys stop at both ends without tests of
    // their own.
    return index >= 0 && index < static_cast<int>(s.shown.size()) ? s.shown[static_cast<size_t>(index)].id : 0;
}

}  // namespace

LRESULT treeStylus(TreeState& s, UINT message, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_LBUTTONDOWN) pressDown(s, p);
    if (message == WM_MOUSEMOVE) drag(s, p);
    if (message == WM_LBUTTONUP) {
        s.press = TreeState::Press::None;
        s.grab = -1;
    }
    return 0;
}

void treeKeyDown(TreeState& s, WPARAM key) {
    int index = shownIndexOf(s, s.caret);
    const TreeItem* item = s.model.find(s.caret);
    switch (key) {
        case VK_UP:
            // Without a caret that shows, index is -1 and both up and down go to the first shown
            // item.
            if (TreeId to = index < 0 ? shownAt(s, 0) : shownAt(s, index - 1)) selectTreeItem(s, to);
            return;
        case VK_DOWN:
            if (TreeId to = index < 0 ? shownAt(s, 0) : shownAt(s, index + 1)) selectTreeItem(s, to);
            return;
        case VK_RIGHT:
            if (!item || item->children.empty()) return;
            if (!item->expanded) expandItem(s, s.caret, TVE_EXPAND, true);
            else selectTreeItem(s, item->children.front());
            return;
        case VK_LEFT:
            if (!item) return;
            if (item->expanded) expandItem(s, s.caret, TVE_COLLAPSE, true);
            else if (item->parent != 0) selectTreeItem(s, item->parent);
            return;
        case VK_RETURN: {
            NMHDR record{};
            notifyTreeParent(s, NM_RETURN, &record);
            return;
        }
        default: return;
    }
}

}  // namespace platform::controls
