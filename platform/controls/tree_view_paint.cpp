// Painting a tree view: lines, buttons, images and labels, the caret's highlight and focus
// frame, custom drawing, and the scroll bars.

#include <algorithm>

#include "platform/controls/custom_draw.h"
#include "platform/controls/tree_view_internal.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/user/focus.h"
#include "platform/user/system_look.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

// How one item is painted once the parent has been asked; the two text colours count only while
// `selected` is false.
struct ItemLook {
    HFONT font;
    COLORREF text;
    COLORREF textBackground;
    bool selected;
};

// Draws the item's own corner first, then climbs the parents to continue the lines that pass
// through this row on their way to a later sibling.
void drawLines(TreeState& s, HDC dc, size_t index, const ItemGeometry& g) {
    const ShownItem& shown = s.shown[index];
    int mid = (g.row.top + g.row.bottom) / 2;
    if (g.hasLine) {
        bool firstOfAll = index == 0;
        // In a row from 20 to 36 the middle is 28: the line runs from 20 to 35 when a sibling
        // follows and stops at 28 for the last one. The very first row starts at 28, since nothing
        // stands above it.
        drawDottedLine(dc, g.lineX, firstOfAll ? mid : g.row.top, g.lineX,
                       s.model.nextSibling(shown.id) ? g.row.bottom - 1 : mid, shadowColour);
        drawDottedLine(dc, g.lineX, mid, g.levelLeft - 1, mid, shadowColour);
    }
    // The lines of the item's ancestors that go on below this row.
    bool rootLines = (s.style & TVS_LINESATROOT) != 0;
    int depth = shown.depth;
    TreeId ancestor = s.model.find(shown.id)->parent;
    for (int k = depth - 1; k >= 0 && ancestor != 0; --k) {
        // k is the ancestor's depth. With depth 2, an indent of 20 and lineX at 50, the parent's
        // line is at 30 and the top item's at 10.
        int x = g.lineX - (depth - k) * s.indent;
        // Top items have a line of their own only with TVS_LINESATROOT, so level 0 is left out
        // without it.
        if ((k > 0 || rootLines) && s.model.nextSibling(ancestor)) {
            drawDottedLine(dc, x, g.row.top, x, g.row.bottom - 1, shadowColour);
        }
        ancestor = s.model.find(ancestor)->parent;
    }
}

void drawButton(HDC dc, const RECT& b, bool expanded) {
    fillColour(dc, b, windowColour);
    drawFrame(dc, b, shadowColour);
    int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    fillColour(dc, RECT{b.left + 2, cy, b.right - 2, cy + 1}, windowTextColour);
    // The horizontal bar alone is a minus; the upright one turns it into a plus for a collapsed
    // item.
    if (!expanded) fillColour(dc, RECT{cx, b.top + 2, cx + 1, b.bottom - 2}, windowTextColour);
}

void drawItem(TreeState& s, HDC dc, size_t index, const ItemLook& look, bool focusFrame) {
    ItemGeometry g = itemGeometry(s, index);
    TreeId id = s.shown[index].id;
    const TreeItem& item = *s.model.find(id);
    if (s.style & TVS_HASLINES) drawLines(s, dc, index, g);
    // An empty button rectangle stands for an item without a button.
    if (g.button.right > g.button.left) drawButton(dc, g.button, item.expanded);
    if (s.images) {
        // The selected image follows the caret even without the focus, while the highlight needs
        // both.
        int image = id == s.caret ? item.selectedImage : item.image;
        if (image >= 0 && image < ImageList_GetImageCount(s.images)) {
            ImageList_Draw(s.images, image, dc, g.icon.left, g.icon.top, ILD_TRANSPARENT);
        }
    }
    fillColour(dc, g.label, look.selected ? systemHighlight : look.textBackground);
    SelectObject(dc, look.font);
    RECT text{g.label.left + 2, g.label.top, g.label.right + 8, g.label.bottom};
    drawCellText(dc, item.text, text, look.selected ? systemHighlightText : look.text);
    if (focusFrame) drawDottedFrame(dc, g.label, look.selected ? lightColour : windowTextColour);
}

}  // namespace

// Asks the parent about the whole paint, then about each row if it wants that, and draws the
// scroll bars last so that they cover rows reaching under them. The rows come from s.shown, whose
// ids must all exist in the model.
void paintTree(TreeState& s, HDC dc, bool eraseBackground) {
    RECT client{};
    GetClientRect(s.hwnd, &client);
    if (eraseBackground) fillColour(dc, client, windowColour);
    HFONT font = controlFont(s.font);
    bool focused = GetFocus() == s.hwnd;
    NMTVCUSTOMDRAW record{};
    SelectObject(dc, font);
    CustomDrawPlan plan = planFrom(askCustomDraw(s.hwnd, record.nmcd, CDDS_PREPAINT, dc, client));
    // Asking runs the parent's code, which may destroy the tree, so `alive` is tested before
    // anything else is used.
    if (!s.alive) return;
    size_t first = static_cast<size_t>(s.vertical.pos);
    // One row more than the page, for a row cut off at the bottom: position 10 and page 5 give
    // rows 10 to 15.
    size_t last = std::min(s.shown.size(), first + static_cast<size_t>(s.vertical.page) + 1);
    for (size_t index = first; !plan.skipAll && index < last && index < s.shown.size(); ++index) {
        ShownItem shown = s.shown[index];
        const TreeItem& item = *s.model.find(shown.id);
        bool isCaret = shown.id == s.caret && focused;
        UINT itemState = isCaret ? (CDIS_SELECTED | CDIS_FOCUS) : 0;
        ItemLook look{font, windowTextColour, windowColour, isCaret};
        if (plan.askItems) {
            // The record is shared by all rows, so the colours are set anew or one row's answer
            // would carry over to the next.
            record.clrText = look.text;
            record.clrTextBk = look.textBackground;
            record.iLevel = shown.depth;
            // An earlier row may have left its own font selected in the device context.
            SelectObject(dc, font);
            LRESULT answer = askCustomDraw(s.hwnd, record.nmcd, CDDS_ITEMPREPAINT, dc, itemGeometry(s, index).row,
                                           reinterpret_cast<DWORD_PTR>(toHandle(shown.id)), itemState, item.data);
            // A parent that changes the tree while asked gets a fresh paint for it.
            if (!s.alive || index >= s.shown.size() || s.shown[index].id != shown.id) return;
            if (answer & CDRF_SKIPDEFAULT) continue;
            // The parent hands over a font by selecting it into the device context, so it is read
            // back from there.
            if (answer & CDRF_NEWFONT) look.font = fontSelectedIn(dc);
            look.text = record.clrText;
            look.textBackground = record.clrTextBk;
            // A parent that clears CDIS_SELECTED gets its own colours on the caret's row; the
            // focus frame still shows.
            look.selected = (record.nmcd.uItemState & CDIS_SELECTED) != 0;
        }
        drawItem(s, dc, index, look, isCaret);
    }
    drawScrollBar(dc, s.vertical);
    drawScrollBar(dc, s.horizontal);
    // With both bars showing, the corner where they meet belongs to neither and is filled here.
    if (scrollBarShown(s.vertical) && scrollBarShown(s.horizontal)) {
        fillColour(dc, RECT{s.vertical.area.left, s.horizontal.area.top, client.right, client.bottom}, faceColour);
    }
}

}  // namespace platform::controls
