// The tree view's window procedure and its messages: inserting, deleting, reading and changing
// items, expanding, selecting, hit-testing, the image list and the indent.

#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_table.h"
#include "platform/controls/control_text.h"
#include "platform/controls/tree_view_internal.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::controls {
namespace {

// Far more than any screen needs; it keeps depth x indent within an int.
constexpr int maximumIndent = 1000;

// The table is a function-local static, so it is built on first use and then serves every window
// of the class. The window procedure hands it to runControl with each message.
ControlTable<TreeState>& trees() {
    static ControlTable<TreeState> table;
    return table;
}

// relayoutTree only recomputes; it invalidates nothing by itself. The layout comes first so that
// the repaint finds rows and scroll positions that match the model.
void refresh(TreeState& s) {
    relayoutTree(s);
    redrawTree(s);
}

// The item a handle names; 0 for the root stand-ins and for handles that are not (or no
// longer) items of this tree.
TreeId itemOf(const TreeState& s, HTREEITEM handle) {
    // Zero means both "root" and "no such item". Callers that must tell the two apart look at the
    // handle themselves, as insertItem, nextItem and TVM_SELECTITEM do.
    if (handle == nullptr || handle == TVI_ROOT) return 0;
    TreeId id = toId(handle);
    return s.model.find(id) ? id : 0;
}

// The id must name an existing item, since the result of find is dereferenced unchecked. The text
// is left out: TVIF_TEXT is not in the mask and pszText stays null. getItem takes its values from
// here, and expandItem puts the record into its notification.
TVITEMW describe(const TreeState& s, TreeId id) {
    const TreeItem& item = *s.model.find(id);
    TVITEMW out{};
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    out.hItem = toHandle(id);
    out.state = (id == s.caret ? TVIS_SELECTED : 0) | (item.expanded ? TVIS_EXPANDED : 0) |
                (item.expandedOnce ? TVIS_EXPANDEDONCE : 0);
    out.stateMask = out.state;
    out.iImage = item.image;
    out.iSelectedImage = item.selectedImage;
    out.lParam = item.data;
    return out;
}

LRESULT insertItem(TreeState& s, const TVINSERTSTRUCTW* insert) {
    if (!insert) return 0;
    TreeId parent = 0;
    if (insert->hParent != nullptr && insert->hParent != TVI_ROOT) {
        // A parent handle that is neither null nor TVI_ROOT must name an item. Otherwise the
        // insertion fails, rather than quietly adding a top item under parent 0.
        parent = itemOf(s, insert->hParent);
        if (parent == 0) return 0;
    }
    const TVITEMW& from = insert->item;
    // Fields whose mask bit is missing keep the defaults of TreeItem; the caller's values for them
    // are not read.
    TreeItem item;
    if ((from.mask & TVIF_TEXT) && from.pszText) item.text = from.pszText;
    if (from.mask & TVIF_IMAGE) item.image = from.iImage;
    if (from.mask & TVIF_SELECTEDIMAGE) item.selectedImage = from.iSelectedImage;
    if (from.mask & TVIF_PARAM) item.data = from.lParam;
    if ((from.mask & TVIF_STATE) && (from.stateMask & TVIS_EXPANDED)) item.expanded = (from.state & TVIS_EXPANDED) != 0;
    TreeId id = s.model.insert(parent, insert->hInsertAfter, std::move(item));
    if (id == 0) return 0;
    // An item under a collapsed parent does not show: nothing moves.
    const TreeItem* p = s.model.find(parent);
    if (parent == 0 || (p->expanded && shownIndexOf(s, parent) >= 0)) refresh(s);
    else relayoutTree(s);
    return reinterpret_cast<LRESULT>(toHandle(id));
}

LRESULT deleteItem(TreeState& s, HTREEITEM handle) {
    // Null and TVI_ROOT empty the whole tree. The caret, both scroll positions and the remembered
    // tap go with the items, as they would otherwise refer to what is gone.
    if (handle == nullptr || handle == TVI_ROOT) {
        s.model.clear();
        s.caret = 0;
        s.vertical.pos = 0;
        s.horizontal.pos = 0;
        s.lastTapValid = false;
        refresh(s);
        return TRUE;
    }
    TreeId id = itemOf(s, handle);
    if (id == 0) return FALSE;
    // All of this must happen before the erase: isBelow and shownIndexOf still need the item in
    // the model and in the shown list.
    if (s.caret == id || s.model.isBelow(s.caret, id)) {
        // The caret goes to what stands in the deleted item's place: the next item that shows,
        // else the one before it.
        int index = shownIndexOf(s, id);
        TreeId next = 0;
        // The descendants that show follow the item directly, so they are skipped. With A, B, B1,
        // C shown and B1 under B, deleting B starts at index 2, passes over B1 and picks C.
        // Without C, the fallback takes index 0, which is A. An index of -1 ends the loop at once
        // and leaves no caret.
        for (size_t i = static_cast<size_t>(index) + 1; index >= 0 && i < s.shown.size(); ++i) {
            if (!s.model.isBelow(s.shown[i].id, id)) {
                next = s.shown[i].id;
                break;
            }
        }
        if (next == 0 && index > 0) next = s.shown[static_cast<size_t>(index) - 1].id;
        s.caret = next;
    }
    // A second tap must not pair with a first one on an item that no longer exists.
    if (s.lastTapItem == id || s.model.isBelow(s.lastTapItem, id)) s.lastTapValid = false;
    // The shown list still holds the erased ids until refresh rebuilds it. Geometry dereferences
    // the model entry of each shown id, so nothing may ask for it between these two calls.
    s.model.erase(id);
    refresh(s);
    return TRUE;
}

LRESULT getItem(const TreeState& s, TVITEMW* item) {
    if (!item) return FALSE;
    TreeId id = itemOf(s, item->hItem);
    if (id == 0) return FALSE;
    const TreeItem& from = *s.model.find(id);
    TVITEMW d = describe(s, id);
    if (item->mask & TVIF_TEXT) copyText(from.text, item->pszText, item->cchTextMax);
    if (item->mask & TVIF_IMAGE) item->iImage = d.iImage;
    if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = d.iSelectedImage;
    if (item->mask & TVIF_PARAM) item->lParam = d.lParam;
    // Only the state bits named in the caller's stateMask come back; a stateMask of 0 yields a
    // state of 0.
    if (item->mask & TVIF_STATE) item->state = d.state & item->stateMask;
    return TRUE;
}

LRESULT setItem(TreeState& s, const TVITEMW* item) {
    if (!item) return FALSE;
    TreeId id = itemOf(s, item->hItem);
    if (id == 0) return FALSE;
    TreeItem& to = *s.model.find(id);
    if (item->mask & TVIF_TEXT) {
        // A null text pointer with TVIF_TEXT set clears the label.
        to.text = item->pszText ? std::u16string(item->pszText) : std::u16string();
        // A negative width marks the label as unmeasured. labelTextWidth measures it again during
        // the refresh below; without this the label would keep its old width.
        to.textWidth = -1;
    }
    if (item->mask & TVIF_IMAGE) to.image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE) to.selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM) to.data = item->lParam;
    // This path writes the flag directly and sends no TVN_ITEMEXPANDING. Expanding here also
    // counts as the first expansion, so a later TVM_EXPAND does not ask the parent.
    if ((item->mask & TVIF_STATE) && (item->stateMask & TVIS_EXPANDED)) {
        to.expanded = (item->state & TVIS_EXPANDED) != 0;
        if (to.expanded) to.expandedOnce = true;
    }
    refresh(s);
    return TRUE;
}

LRESULT nextItem(const TreeState& s, WPARAM which, HTREEITEM handle) {
    TreeId id = itemOf(s, handle);
    TreeId found = 0;
    switch (which) {
        case TVGN_ROOT: {
            const auto& top = s.model.childrenOf(0);
            found = top.empty() ? 0 : top.front();
            break;
        }
        // Id 0 is filtered out here, so null, the root and unknown handles have no next sibling.
        case TVGN_NEXT: found = id ? s.model.nextSibling(id) : 0; break;
        case TVGN_CHILD: {
            // An unknown handle also maps to id 0, whose children are the top items. Without this
            // test a stale handle would be answered with the first top item.
            if (id == 0 && handle != nullptr && handle != TVI_ROOT) break;  // not an item of this tree
            const auto& children = s.model.childrenOf(id);
            found = children.empty() ? 0 : children.front();
            break;
        }
        case TVGN_CARET: found = s.caret; break;
        default: break;
    }
    return reinterpret_cast<LRESULT>(found ? toHandle(found) : nullptr);
}

LRESULT hitTest(TreeState& s, TVHITTESTINFO* info) {
    if (!info) return 0;
    TreeId id = hitTestTree(s, info->pt, info->flags);
    info->hItem = id ? toHandle(id) : nullptr;
    return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT paint(TreeState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    // fErase tells whether the background is still to be erased. It is passed on so that paintTree
    // can do it in that case.
    if (dc) paintTree(s, dc, ps.fErase != FALSE);
    EndPaint(s.hwnd, &ps);
    return 0;
}

LRESULT eraseBackground(HWND hwnd, HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    fillColour(dc, client, windowColour);
    // A nonzero answer marks the background as erased, so BeginPaint then reports fErase as FALSE.
    return 1;
}

LRESULT treeMessage(TreeState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TVM_INSERTITEMW: return insertItem(s, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
        case TVM_DELETEITEM: return deleteItem(s, reinterpret_cast<HTREEITEM>(lParam));
        case TVM_EXPAND: {
            TreeId id = itemOf(s, reinterpret_cast<HTREEITEM>(lParam));
            if (id == 0) return FALSE;
            // Only until the item has been expanded once does the parent hear of it.
            return expandItem(s, id, static_cast<UINT>(wParam), !s.model.find(id)->expandedOnce) ? TRUE : FALSE;
        }
        case TVM_SETINDENT:
            // The cast comes before the clamp, so a negative pixel count becomes 0, and 5000
            // becomes 1000.
            s.indent = std::clamp(static_cast<int>(wParam), 0, maximumIndent);
            refresh(s);
            return TRUE;
        case TVM_SETIMAGELIST: {
            if (wParam != TVSIL_NORMAL) return 0;
            HIMAGELIST old = s.images;
            s.images = reinterpret_cast<HIMAGELIST>(lParam);
            refresh(s);
            return reinterpret_cast<LRESULT>(old);
        }
        case TVM_GETNEXTITEM: return nextItem(s, wParam, reinterpret_cast<HTREEITEM>(lParam));
        case TVM_SELECTITEM: {
            if (wParam != TVGN_CARET) return FALSE;
            HTREEITEM handle = reinterpret_cast<HTREEITEM>(lParam);
            TreeId id = itemOf(s, handle);
            // Null is a valid request to select nothing. Any other handle that gives id 0,
            // TVI_ROOT included, is refused and the caret stays.
            if (id == 0 && handle != nullptr) return FALSE;
            selectTreeItem(s, id);
            return TRUE;
        }
        case TVM_HITTEST: return hitTest(s, reinterpret_cast<TVHITTESTINFO*>(lParam));
        case TVM_GETITEMW: return getItem(s, reinterpret_cast<TVITEMW*>(lParam));
        case TVM_SETITEMW: return setItem(s, reinterpret_cast<const TVITEMW*>(lParam));
        default: return DefWindowProcW(s.hwnd, message, wParam, lParam);
    }
}

std::shared_ptr<TreeState> createTree(HWND hwnd, const CREATESTRUCTW& create) {
    auto s = std::make_shared<TreeState>();
    s->hwnd = hwnd;
    s->style = static_cast<DWORD>(create.style);
    // The first layout gives the state a row height, view and scroll ranges before any message
    // handler uses them.
    relayoutTree(*s);
    return s;
}

LRESULT windowMessage(TreeState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: refresh(s); return 0;
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            // Cached label widths belong to the old font. They must be dropped before the layout,
            // which measures only labels without a cached width.
            s.model.forgetTextWidths();
            relayoutTree(s);
            // The low word of lParam is the sender's redraw flag. The layout is renewed either
            // way, but the repaint waits when the flag is 0.
            if (LOWORD(static_cast<uintptr_t>(lParam))) redrawTree(s);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(controlFont(s.font));
        case WM_SETFOCUS:
        case WM_KILLFOCUS: redrawTree(s); return 0;
        case WM_ERASEBKGND: return eraseBackground(s.hwnd, reinterpret_cast<HDC>(wParam));
        case WM_PAINT: return paint(s);
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: return treeStylus(s, message, lParam);
        case WM_KEYDOWN: treeKeyDown(s, wParam); return 0;
        case WM_MOUSEWHEEL: scrollTreeTo(s, wheelScrollPos(s.vertical, wParam), s.horizontal.pos); return 0;
        // Whatever is not handled here goes on to treeMessage, which passes what it does not know
        // to DefWindowProcW.
        default: return treeMessage(s, message, wParam, lParam);
    }
}

LRESULT treeViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl(trees(), hwnd, message, wParam, lParam, createTree, windowMessage);
}

}  // namespace

LRESULT notifyTreeParent(TreeState& s, UINT code, NMHDR* header) { return sendNotify(s.hwnd, code, header); }

// All changes of expansion that may notify the parent come through here: TVM_EXPAND, buttons,
// double taps, keys and selectTreeItem. An item without children is refused before the parent is
// asked.
bool expandItem(TreeState& s, TreeId id, UINT action, bool ask) {
    TreeItem* item = s.model.find(id);
    if (!item || item->children.empty() || (action & TVE_TOGGLE) == 0) return false;
    bool expand = action == TVE_TOGGLE ? !item->expanded : (action & TVE_EXPAND) != 0;
    // Nothing changes in these two cases, so the parent is not asked and no repaint follows. The
    // results differ because true stands for "is expanded now" or "was collapsed": expanding an
    // open item succeeds, collapsing a closed one does not.
    if (expand && item->expanded) return true;
    if (!expand && !item->expanded) return false;
    if (ask) {
        NMTREEVIEWW record{};
        record.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
        record.itemNew = describe(s, id);
        if (notifyTreeParent(s, TVN_ITEMEXPANDINGW, &record.hdr) != 0) return false;
        // The parent's handler may have destroyed the window or changed the tree. The item pointer
        // from before the call may therefore be stale and is looked up again, along with the check
        // for children.
        if (!s.alive) return false;
        item = s.model.find(id);
        if (!item || item->children.empty()) return false;
    }
    item->expanded = expand;
    if (expand) item->expandedOnce = true;
    // A caret inside a collapsing item comes up to it.
    if (!expand && s.model.isBelow(s.caret, id)) s.caret = id;
    refresh(s);
    return true;
}

void selectTreeItem(TreeState& s, TreeId id) {
    // Open every collapsed parent, top down, so that the item shows.
    std::vector<TreeId> parents;
    // The ids are gathered before anything is expanded, from the nearest parent up to the top
    // item. Ids rather than pointers are kept because expandItem can run the parent's handler,
    // which may change the tree.
    for (const TreeItem* item = s.model.find(id); item && item->parent != 0; item = s.model.find(item->parent)) {
        parents.push_back(item->parent);
    }
    for (auto it = parents.rbegin(); it != parents.rend() && s.alive; ++it) {
        const TreeItem* p = s.model.find(*it);
        if (p && !p->expanded) expandItem(s, *it, TVE_EXPAND, !p->expandedOnce);
    }
    // The handlers run above may have ended the window or deleted the very item to be selected. Id
    // 0 passes, as it means no selection.
    if (!s.alive || (id != 0 && !s.model.find(id))) return;
    if (s.caret != id) {
        s.caret = id;
        redrawTree(s);
    }
    // If the parent refused to open an ancestor, the item becomes the caret but has no row, and
    // this call does nothing.
    ensureItemVisible(s, id);
}

bool registerTreeViewClass() { return registerSystemClass(WC_TREEVIEWW, treeViewProcedure); }

}  // namespace platform::controls
