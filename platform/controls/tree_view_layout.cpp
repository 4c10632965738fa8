// Where the items of a tree view lie, what a point hits, and scrolling.

#include <algorithm>

#include "platform/controls/tree_view_internal.h"
#include "platform/gdi/image_list.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

// Computes the rows, scroll ranges and hit areas from the model, the font, the image list and the
// client size. relayoutTree stores the shown items, row height, view and bars in TreeState;
// itemGeometry, hitTestTree and the scrolling functions then rely on those values. So the layout
// must be renewed after a change to the items, font, images, indent or window size, before any of
// them is used. Vertical positions count items and horizontal ones count pixels.
constexpr int buttonSize = 9;
constexpr int labelPadding = 2;

bool linesAtRoot(const TreeState& s) {
    // TVS_LINESATROOT alone has no effect: the extra column appears only if there are lines or
    // buttons to put in it.
    return (s.style & TVS_LINESATROOT) && (s.style & (TVS_HASLINES | TVS_HASBUTTONS));
}

SIZE imageSize(const TreeState& s) {
    int w = 0, h = 0;
    if (s.images) ImageList_GetIconSize(s.images, &w, &h);
    return SIZE{w, h};
}

int labelTextWidth(TreeState& s, TreeItem& item) {
    // The width is measured once and kept in the item. A negative value means not measured yet; a
    // new text or font must reset it.
    if (item.textWidth < 0) item.textWidth = textWidth(controlFont(s.font), item.text);
    return item.textWidth;
}

// The geometry with the view scrolled to (firstItem, x).
ItemGeometry geometryAt(TreeState& s, size_t index, int firstItem, int x) {
    const ShownItem& shown = s.shown[index];
    TreeItem& item = *s.model.find(shown.id);
    ItemGeometry g{};
    int top = s.view.top + (static_cast<int>(index) - firstItem) * s.itemHeight;
    int mid = top + s.itemHeight / 2;
    g.row = RECT{s.view.left, top, s.view.right, top + s.itemHeight};
    // With indent 19, depth 1, lines at the root and no sideways scroll, this gives (1 + 1) * 19 =
    // 38. The line column is then 38 - 9 = 29, and a button spans 25 to 34.
    g.levelLeft = -x + (shown.depth + (linesAtRoot(s) ? 1 : 0)) * s.indent;
    g.lineX = g.levelLeft - s.indent / 2;
    g.hasLine = shown.depth > 0 || linesAtRoot(s);
    int left = g.levelLeft;
    SIZE image = imageSize(s);
    // Without an image list the width is 0, the icon stays empty and the label starts at
    // levelLeft. With 16-pixel images and a left of 38, the icon ends at 54 and the label starts
    // at 55.
    if (image.cx > 0) {
        g.icon = RECT{left, mid - image.cy / 2, left + image.cx, mid - image.cy / 2 + image.cy};
        left = g.icon.right + 1;
    }
    g.label = RECT{left, top, left + labelTextWidth(s, item) + 2 * labelPadding, top + s.itemHeight};
    if ((s.style & TVS_HASBUTTONS) && g.hasLine && !item.children.empty()) {
        int bx = g.lineX - buttonSize / 2, by = mid - buttonSize / 2;
        g.button = RECT{bx, by, bx + buttonSize, by + buttonSize};
    }
    return g;
}

}  // namespace

void relayoutTree(TreeState& s) {
    s.shown = s.model.shown();
    int cell = fontCellHeight(controlFont(s.font));
    // Both terms leave some space around the content: a font cell of 13 and images 16 high give
    // max(16, 17) = 17.
    s.itemHeight = std::max(cell + 3, static_cast<int>(imageSize(s).cy) + 1);

    RECT client{};
    GetClientRect(s.hwnd, &client);
    int count = static_cast<int>(s.shown.size());
    // geometryAt reads the view and the row height, so both must be set before the widths are
    // measured.
    s.view = client;
    int contentWidth = 0;
    for (size_t i = 0; i < s.shown.size(); ++i) contentWidth = std::max(contentWidth, static_cast<int>(geometryAt(s, i, 0, 0).label.right));
    bool needVertical = count * s.itemHeight > client.bottom;
    bool needHorizontal = contentWidth > client.right - (needVertical ? scrollBarThickness : 0);
    // The horizontal bar takes height, so rows that just fitted may now need a vertical bar. No
    // third pass is needed, because the horizontal bar is already decided on in this case.
    if (needHorizontal && !needVertical) needVertical = count * s.itemHeight > client.bottom - scrollBarThickness;
    s.view.right = std::max(0, static_cast<int>(client.right) - (needVertical ? scrollBarThickness : 0));
    s.view.bottom = std::max(0, static_cast<int>(client.bottom) - (needHorizontal ? scrollBarThickness : 0));

    s.vertical.vertical = true;
    s.vertical.area = needVertical ? RECT{s.view.right, 0, client.right, s.view.bottom} : RECT{};
    s.vertical.range = count;
    // Only whole rows count: a view 100 high with rows of 17 gives a page of 5. The lower bounds
    // of 1 prevent a division by zero and an empty page.
    s.vertical.page = std::max(1, static_cast<int>(s.view.bottom) / std::max(1, s.itemHeight));
    // The old position may lie past the end after items vanished or the window grew, so it is
    // brought back into range.
    s.vertical.pos = std::clamp(s.vertical.pos, 0, maxScrollPos(s.vertical));

    s.horizontal.vertical = false;
    s.horizontal.area = needHorizontal ? RECT{0, s.view.bottom, s.view.right, client.bottom} : RECT{};
    s.horizontal.range = contentWidth;
    s.horizontal.page = std::max(1, static_cast<int>(s.view.right));
    s.horizontal.pos = std::clamp(s.horizontal.pos, 0, maxScrollPos(s.horizontal));
}

// Items move when the tree changes, so the background is erased under them too.
void redrawTree(TreeState& s) { InvalidateRect(s.hwnd, nullptr, TRUE); }

bool scrollTreeTo(TreeState& s, int firstItem, int x) {
    int first = std::clamp(firstItem, 0, maxScrollPos(s.vertical));
    int left = std::clamp(x, 0, maxScrollPos(s.horizontal));
    // The comparison uses the clamped values, so scrolling further at either end causes no repaint
    // and returns false.
    if (first == s.vertical.pos && left == s.horizontal.pos) return false;
    s.vertical.pos = first;
    s.horizontal.pos = left;
    redrawTree(s);
    return true;
}

int shownIndexOf(const TreeState& s, TreeId id) {
    for (size_t i = 0; i < s.shown.size(); ++i) {
        if (s.shown[i].id == id) return static_cast<int>(i);
    }
    // An item under a collapsed parent gives -1, just like an unknown id.
    return -1;
}

void ensureItemVisible(TreeState& s, TreeId id) {
    int index = shownIndexOf(s, id);
    if (index < 0) return;
    // Scrolls by the least amount. With first 0 and a page of 5, index 7 moves the first row to 7
    // - 5 + 1 = 3, so that rows 3 to 7 show.
    int first = s.vertical.pos;
    if (index < first) scrollTreeTo(s, index, s.horizontal.pos);
    else if (index >= first + s.vertical.page) scrollTreeTo(s, index - s.vertical.page + 1, s.horizontal.pos);
}

ItemGeometry itemGeometry(TreeState& s, size_t index) { return geometryAt(s, index, s.vertical.pos, s.horizontal.pos); }

TreeId hitTestTree(TreeState& s, POINT p, UINT& flags) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    flags = 0;
    if (p.y < 0) flags |= TVHT_ABOVE;
    if (p.y >= client.bottom) flags |= TVHT_BELOW;
    if (p.x < 0) flags |= TVHT_TOLEFT;
    if (p.x >= client.right) flags |= TVHT_TORIGHT;
    if (flags) return 0;
    // With first row 3 and a row height of 17, y = 40 gives 3 + 40 / 17 = 5.
    int index = s.vertical.pos + (p.y - static_cast<int>(s.view.top)) / std::max(1, s.itemHeight);
    // The view leaves out the scroll bars, so a point on a bar counts as nowhere even when a row
    // lies level with it.
    if (!pointIn(s.view, p) || index < 0 || index >= static_cast<int>(s.shown.size())) {
        flags = TVHT_NOWHERE;
        return 0;
    }
    ItemGeometry g = itemGeometry(s, static_cast<size_t>(index));
    // The button lies left of levelLeft, so it must be tested before the indent, which would
    // otherwise claim it.
    if (pointIn(g.button, p)) flags = TVHT_ONITEMBUTTON;
    else if (p.x < g.levelLeft) flags = TVHT_ONITEMINDENT;
    else if (pointIn(g.icon, p)) flags = TVHT_ONITEMICON;
    else if (p.x >= g.label.left && p.x < g.label.right) flags = TVHT_ONITEMLABEL;
    else if (p.x >= g.label.right) flags = TVHT_ONITEMRIGHT;
    else flags = TVHT_ONITEMICON;  // the pixel between the image and the label
    return s.shown[static_cast<size_t>(index)].id;
}

}  // namespace platform::controls
