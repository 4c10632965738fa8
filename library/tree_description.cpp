/*
 * Builds the descriptions the folder tree is drawn from, as plain text work on paths without
 * touching the disk. The root is cut from the mask first, title and parent are taken from it, and
 * only then is a file pattern added to the mask.
 */
#include "library/tree_description.h"

#include "engine/player_state.h"
#include "library/path_parts.h"

namespace {

constexpr size_t longestParentSource = 512;  // a root this long or longer gets no parent
constexpr char16_t rootFolder = u'\\';

bool endsWithSeparator(std::u16string_view text) {
    return !text.empty() && isPathSeparator(text.back());
}

// The folder above `root`, and whether `root` is already at the top.
void deriveParent(std::u16string_view root, TreeDescription& tree) {
    // A root of "\" becomes empty here and counts as the top, with no parent path; "\Music" finds
    // its separator at 0 and gets "\" as parent.
    if (endsWithSeparator(root)) root.remove_suffix(1);
    if (root.empty()) {
        tree.atTop = true;
        return;
    }
    size_t cut = root.find_last_of(pathSeparators);
    if (cut == std::u16string_view::npos) {
        tree.parentPath.assign(1, rootFolder);
        tree.atTop = true;
        return;
    }
    if (cut == 0) tree.parentPath.assign(1, rootFolder);
    else tree.parentPath = root.substr(0, cut);
}

}  // namespace

TreeDescription playListTree(std::u16string_view programFolder) {
    TreeDescription tree;
    tree.mask = std::u16string(programFolder) + u"pl";
    tree.title = u"PL in ";
    // Copied before "\*" is appended, so the title shows the bare folder.
    tree.title += tree.mask;
    tree.mask += u"\\*";
    return tree;
}

TreeDescription folderTree(std::u16string_view folderMask, uint32_t source) {
    TreeDescription tree;
    size_t cut = folderMask.find_last_of(pathSeparators);
    tree.mask = cut == std::u16string_view::npos ? std::u16string() : std::u16string(folderMask.substr(0, cut));
    if (tree.mask.empty()) tree.mask.assign(1, rootFolder);
    tree.title = tree.mask;
    tree.rootPath = tree.mask;
    if (tree.rootPath.size() < longestParentSource) deriveParent(tree.rootPath, tree);
    if (source == mp3Source) tree.mask += endsWithSeparator(tree.mask) ? u"*.mp3" : u"\\*.mp3";
    return tree;
}
