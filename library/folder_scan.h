#pragma once
// The folder scanners: they turn a file mask (a path whose last part, and optionally
// folder parts, hold "*" and "?") into records of an entry store, through the platform's file
// search. Records come in the order the file system lists them, a folder's files before its
// sub-folders; the store's full bit stops every further scan into it. A scan lists each
// folder once (see FolderVisits): symbolic links that lead back up end it like any other tree.
//
// Statuses: 0 done (also when nothing was found or a limit stopped the scan in a file step),
// 87 store or file mask missing, 8 the store could not be allocated, 18 a tree scan's
// folder step reached a limit, otherwise the error of the first file search that failed
// (3 no such folder, 53 network path not found, ...).

#include <cstdint>

#include "library/entry_store.h"
#include "platform/types.h"

// Collects files for the play list. `mark` is the location mark for the records (markOnCard,
// markOnNetwork, or 0 to derive it from the file mask's folder part). Follows sub-folders,
// and wildcard folder parts at all, only while the `recurse` setting is on; enters the network
// folder only while `skipNetworkFolder` is not 1.
uint32_t scanFiles(EntryStore* store, LPCWSTR mask, uint32_t mark, uint32_t maxCount, uint32_t maxBytes);

// Collects play-list files (".txt", ".m3u", ".pl*") and every folder below, for the tree.
// Records carry `depth` (the depth of the folder listed; the tree starts at 1).
uint32_t scanPlayListTree(EntryStore* store, LPCWSTR mask, uint32_t depth, uint32_t maxCount, uint32_t maxBytes);

// Collects folders and, with maxCount 2046, the media files in them, for the tree; every
// matching file counts in `matchCount`. With `recurse` on, a folder with no matching file
// anywhere below it is taken out again.
uint32_t scanMediaTree(TreeEntryStore* tree, LPCWSTR mask, uint32_t depth, uint32_t maxCount, uint32_t maxBytes);

// Lists the mounted volumes of the root (up to 8, names shorter than 32 characters, the network
// folder left out) into `cardNames` and `cardCount`. Always 0.
uint32_t findMountedVolumes();

inline constexpr uint32_t mediaTreeListsFiles = 2046;  // the maxCount that lists media files
inline constexpr uint32_t treeFileBit = 1;  // in a tree record's word (depth << 16): a file, not a folder
