/*
 * Keeps the tree as a map from id to item plus ordered lists of ids: roots_ for the top items and
 * children inside each item, while parent points back up. insert and erase change the list and the
 * map together, so a listed id can be looked up without a check. shown flattens the expanded part
 * into rows with depths. Ids come from next_, which clear leaves alone, so an old id finds nothing
 * rather than a newer item.
 */
#include "platform/controls/tree_view_model.h"

#include <algorithm>

#include "platform/kernel/wide_text.h"

namespace platform::controls {
namespace {

// childrenOf returns a reference, so an unknown id needs an empty list that outlives the call.
const std::vector<TreeId> noChildren;

}  // namespace

TreeItem* TreeModel::find(TreeId id) {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

const TreeItem* TreeModel::find(TreeId id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

const std::vector<TreeId>& TreeModel::childrenOf(TreeId parent) const {
    if (parent == 0) return roots_;
    const TreeItem* p = find(parent);
    return p ? p->children : noChildren;
}

TreeId TreeModel::insert(TreeId parent, HTREEITEM after, TreeItem item) {
    if (parent != 0 && !find(parent)) return 0;
    // The reference stays good through the emplace below, because an unordered_map does not move
    // its elements when it grows.
    std::vector<TreeId>& siblings = parent == 0 ? roots_ : find(parent)->children;
    auto place = siblings.end();
    if (after == TVI_FIRST) {
        place = siblings.begin();
    } else if (after == TVI_SORT) {
        // After every sibling that does not sort behind it, so equal texts keep their order.
        place = std::find_if(siblings.begin(), siblings.end(),
                             [&](TreeId s) { return compareNoCase(items_.at(s).text, item.text) > 0; });
    } else if (after != TVI_LAST && after != nullptr) {
        // Only this parent's children are searched, so a handle from another branch also means
        // last.
        auto at = std::find(siblings.begin(), siblings.end(), toId(after));
        if (at != siblings.end()) place = at + 1;
    }
    TreeId id = next_++;
    item.parent = parent;
    // Links that the caller's item carries are dropped: children join only through their own
    // insert.
    item.children.clear();
    siblings.insert(place, id);
    items_.emplace(id, std::move(item));
    return id;
}

void TreeModel::erase(TreeId id) {
    TreeItem* item = find(id);
    if (!item) return;
    std::vector<TreeId>& siblings = item->parent == 0 ? roots_ : find(item->parent)->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    // Depth first without recursion: trees may be as deep as paths are long.
    std::vector<TreeId> pending{id};
    while (!pending.empty()) {
        TreeId next = pending.back();
        pending.pop_back();
        auto it = items_.find(next);
        if (it == items_.end()) continue;
        // The child ids are copied out before the erase destroys the list that holds them.
        pending.insert(pending.end(), it->second.children.begin(), it->second.children.end());
        items_.erase(it);
    }
}

void TreeModel::clear() {
    items_.clear();
    roots_.clear();
}

void TreeModel::forgetTextWidths() {
    for (auto& entry : items_) entry.second.textWidth = -1;
}

TreeId TreeModel::nextSibling(TreeId id) const {
    const TreeItem* item = find(id);
    if (!item) return 0;
    const std::vector<TreeId>& siblings = childrenOf(item->parent);
    auto at = std::find(siblings.begin(), siblings.end(), id);
    return (at != siblings.end() && at + 1 != siblings.end()) ? *(at + 1) : 0;
}

int TreeModel::depthOf(TreeId id) const {
    int depth = 0;
    // Counts the steps up to a top item: 0 for a top item, 2 for its grandchild, and 0 for an
    // unknown id too.
    for (const TreeItem* item = find(id); item && item->parent != 0; item = find(item->parent)) ++depth;
    return depth;
}

bool TreeModel::isBelow(TreeId id, TreeId ancestor) const {
    // The walk starts at the parent, so an item is not below itself, and an `ancestor` of 0 gives
    // false.
    for (const TreeItem* item = find(id); item && item->parent != 0; item = find(item->parent)) {
        if (item->parent == ancestor) return true;
    }
    return false;
}

std::vector<ShownItem> TreeModel::shown() const {
    std::vector<ShownItem> out;
    // Walks the expanded part in order with an explicit stack of (children, next index).
    struct Level {
        const std::vector<TreeId>* children;
        size_t next;
    };
    std::vector<Level> stack{{&roots_, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.children->size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the push below, which may reallocate the stack and leave
        // `level` dangling.
        TreeId id = (*level.children)[level.next++];
        const TreeItem& item = items_.at(id);
        out.push_back(ShownItem{id, static_cast<int>(stack.size()) - 1});
        if (item.expanded && !item.children.empty()) stack.push_back(Level{&item.children, 0});
    }
    return out;
}

}  // namespace platform::controls
