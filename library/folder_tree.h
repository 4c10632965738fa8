#pragma once
// The file page's tree of folders and files: the play-list folder with its play-list files, or
// the folder of the current folder mask with its sub-folders and media files. Items carry as
// their datum the record they show (folders and files), the text of the folder they stand for
// (" .." and " ."), or their level (the root item and error lines).

#include <cstdint>

#include "library/play_entry.h"
#include "platform/controls/tree_view.h"

// Item kinds besides the file types of play_entry.h.
inline constexpr uint32_t treeKindFolder = 1;  // folders, the root item, error lines
inline constexpr uint32_t treeKindUp = 3;      // " ..", the folder above
inline constexpr uint32_t treeKindHere = 4;    // " .", the folder itself

// Images of the tree's image list.
inline constexpr int treeImageOpenFolder = 0;
inline constexpr int treeImageFolder = 1;
inline constexpr int treeImageUp = 3;
inline constexpr int treeImageHere = 4;

// Item data below this are levels, not records or texts.
inline constexpr LPARAM firstTreeRecordDatum = 0x10000;

// The scans' limits: play-list files; folders and media files; folders alone.
inline constexpr uint32_t playListTreeEntries = 512, playListTreeBytes = 131328;
inline constexpr uint32_t mediaTreeEntries = 2046, mediaTreeBytes = 524032;
inline constexpr uint32_t folderTreeEntries = 1024, folderTreeBytes = 262400;

// The image an item of `kind` shows.
int treeImageOf(uint32_t kind);

// Inserts an item into `treeView` at `level` (0: under the tree's root, else under the item
// inserted last at level - 1), sorted by text among its siblings. Kind 1 items read " " and
// `text`. The datum is `record` when both `record` and `parentOut` are given, else the level;
// `parentOut` receives the parent used. The item becomes the last one of its level. Returns
// the item, or null when it could not be inserted (also for a level beyond the path depth).
HTREEITEM insertTreeItem(const WCHAR* text, uint32_t level, uint32_t kind, HTREEITEM* parentOut, LPARAM record);

// Fills the empty tree: the store released, the description of the play-list folder (while
// `browseFiles` is 0) or of the current source's folder mask taken, the root item inserted, the folder scanned
// (status bar 1 lit meanwhile), an error line for a failed scan (its error also in
// `engineStatus`), " .." and " ." where they belong, then an item for every record the scan
// kept. Returns the scan's status.
uint32_t fillFolderTree();

// The record an item's datum points to when it is a record of the tree's store; null for every
// other datum (levels, the texts of " .." and " .", records of a store since released).
PlayEntry* treeItemEntry(LPARAM datum);

// Frees the tree's records.
void releaseTreeEntries();
