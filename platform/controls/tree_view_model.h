#pragma once
// The items of a tree view as data: parents, children in order, expansion, and the list of
// items that show. No windows here. Item ids start at 1 and are never reused; 0 is the
// invisible root above the top items. Used inside platform/controls only.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/tree_view.h"

namespace platform::controls {

using TreeId = uintptr_t;

struct TreeItem {
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    LPARAM data = 0;
    TreeId parent = 0;
    std::vector<TreeId> children;
    bool expanded = false;
    bool expandedOnce = false;
    int textWidth = -1;  // the label's text in the tree's font; -1 until measured
};

// An item that shows, with its depth (0 for top items).
struct ShownItem {
    TreeId id;
    int depth;
};

class TreeModel {
public:
    // Inserts under `parent` (0: a top item) at the place `after` names (TVI_FIRST, TVI_LAST,
    // TVI_SORT or a sibling; an unknown sibling means last). Returns the new id, 0 when the
    // parent does not exist.
    TreeId insert(TreeId parent, HTREEITEM after, TreeItem item);
    // Removes the item and everything under it.
    void erase(TreeId id);
    void clear();
    // Every label is measured again (the font changed).
    void forgetTextWidths();

    TreeItem* find(TreeId id);
    const TreeItem* find(TreeId id) const;
    const std::vector<TreeId>& childrenOf(TreeId parent) const;  // 0: the top items
    TreeId nextSibling(TreeId id) const;
    int depthOf(TreeId id) const;
    // True when `id` lies somewhere below `ancestor`.
    bool isBelow(TreeId id, TreeId ancestor) const;

    // The items that show: the top items and the children of expanded items, in order.
    std::vector<ShownItem> shown() const;

private:
    std::unordered_map<TreeId, TreeItem> items_;
    std::vector<TreeId> roots_;
    TreeId next_ = 1;
};

inline HTREEITEM toHandle(TreeId id) { return reinterpret_cast<HTREEITEM>(id); }
inline TreeId toId(HTREEITEM handle) { return reinterpret_cast<TreeId>(handle); }

}  // namespace platform::controls
