/*
 * Walks a folder tree depth first and writes one record per folder or file into an entry store,
 * with one recursive function for play lists and one for media files. Each level splits its file
 * mask, handles the matching files unless the folder part holds a wildcard, then records the
 * sub-folders and descends into them with the mask from `subMask`. A folder's record precedes
 * those of its contents, so the order of the records and their depth describe the tree. One
 * `FolderVisits` is passed by reference through a whole scan. A status other than 0 from a deeper
 * level stops the levels above it.
 */
#include "library/folder_scan.h"

#include <string_view>

#include "library/scan_listing.h"
#include "library/scan_mask.h"
#include "settings/settings_state.h"

namespace {

constexpr uint32_t folderStepFull = ERROR_NO_MORE_FILES;  // a tree's folder step reached a limit

// The depth sits in the upper 16 bits: a folder at depth 2 gives 0x20000, a file there the same
// with `treeFileBit` set.
uint32_t treeWord(uint32_t depth, bool isFile) { return depth << 16 | (isFile ? treeFileBit : 0); }

// Both halves count: a file of exactly 4 GB has a low half of 0 and a high half of 1.
bool isEmptyFile(const WIN32_FIND_DATAW& f) { return f.nFileSizeLow == 0 && f.nFileSizeHigh == 0; }

uint32_t playListLevel(EntryStore* store, std::u16string_view text, uint32_t depth, ScanLimits limits,
                       FolderVisits& visits) {
    if (!scanHasWork(store, limits)) return 0;
    if (uint32_t error = allocateForScan(store, limits)) return error;
    ScanMask mask = splitMask(text);
    std::u16string_view base = pathBase(mask);

    // A wildcard folder has no files of its own to list. For "\\A*\\*.mp3" the folder step finds
    // "Abc", and the next level lists files with "\\Abc\\*.mp3".
    if (!mask.wildcardFolder) {
        bool full = false;
        uint32_t error = forEachFound(std::u16string(text), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
            if ((f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_INROM)) || isEmptyFile(f)) return true;
            uint16_t type = playListFileType(f.cFileName);
            if (type == fileTypeOther) return true;
            full = !addWithinLimits(store, limits, base, f.cFileName, treeWord(depth, true), mask.prefixLength, type);
            return !full;
        });
        if (error && !listingEnded(error)) return error;
        // A limit met among the files ends this level with 0, so the level above goes on to its
        // next folder; `folderStepFull` stops the levels above too.
        if (full) return 0;
    }

    uint32_t status = 0;
    uint32_t error = forEachFound(folderPattern(mask), ListKind::foldersOnly, [&](const WIN32_FIND_DATAW& f) {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isMountedNetworkFolder(f) || isDotFolder(f)) return true;
        if (!addWithinLimits(store, limits, base, f.cFileName, treeWord(depth, false), mask.prefixLength, fileTypeOther)) {
            status = folderStepFull;
            return false;
        }
        // A folder that `visits` refuses keeps its record but is not descended into.
        if (!visits.enters(base, f)) return true;
        status = playListLevel(store, subMask(mask, f.cFileName), depth + 1, limits, visits);
        return status == 0;
    });
    if (error && !listingEnded(error)) return error;
    return status;
}

uint32_t mediaLevel(TreeEntryStore* tree, std::u16string_view text, uint32_t depth, ScanLimits limits,
                    FolderVisits& visits) {
    EntryStore* store = &tree->entries;
    if (!scanHasWork(store, limits)) return 0;
    if (uint32_t error = allocateForScan(store, limits)) return error;
    ScanMask mask = splitMask(text);
    std::u16string_view base = pathBase(mask);
    // `maxCount` doubles as a switch: with this one value files become records, with any other
    // they are only counted.
    bool listFiles = limits.maxCount == mediaTreeListsFiles;

    if (!mask.wildcardFolder) {
        bool full = false;
        uint32_t error = forEachFound(std::u16string(text), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
            if (f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_INROM)) return true;
            if (!listFiles) {
                // Counted before the test for empty files, so without file records an empty file
                // also keeps its folder in the tree.
                tree->matchCount += 1;
                return true;
            }
            if (isEmptyFile(f)) return true;
            // Tested before counting, so a file met when the store is already full does not count
            // as a match.
            if (!belowLimits(store, limits)) {
                store->flags |= storeFull;
                full = true;
                return false;
            }
            tree->matchCount += 1;
            full = !addWithinLimits(store, limits, base, f.cFileName, treeWord(depth, true), mask.prefixLength,
                                    mediaFileType(f.cFileName));
            return !full;
        });
        if (error && !listingEnded(error)) return error;
        if (full) return 0;
    }

    uint32_t status = 0;
    uint32_t error = forEachFound(folderPattern(mask), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (f.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) || isDotFolder(f) ||
            (isMountedNetworkFolder(f) && settings.skipNetworkFolder == 1)) {
            return true;
        }
        // The count before the add is the index of this folder's record, needed to take it out
        // again.
        uint32_t record = store->count;
        if (!addWithinLimits(store, limits, base, f.cFileName, treeWord(depth, false), mask.prefixLength, fileTypeOther)) {
            status = folderStepFull;
            return false;
        }
        // Without recursion nothing is known about the contents, so the folder stays.
        if (settings.recurse != 1) return true;
        // `matchCount` runs over the whole tree, so a change shows a match at whatever depth
        // below. If it is 12 before and after, the records from this folder's on are dropped; that
        // includes a folder `visits` refused.
        uint32_t matchesBefore = tree->matchCount;
        if (visits.enters(base, f)) status = mediaLevel(tree, subMask(mask, f.cFileName), depth + 1, limits, visits);
        // Only folders that lead to files stay in the tree.
        if (tree->matchCount == matchesBefore) dropEntriesFrom(store, record);
        return status == 0;
    });
    // A folder whose sub-folders may not be listed does not end the scan.
    if (error && !listingEnded(error) && error != ERROR_ACCESS_DENIED) return error;
    return status;
}

}  // namespace

uint32_t scanPlayListTree(EntryStore* store, LPCWSTR mask, uint32_t depth, uint32_t maxCount, uint32_t maxBytes) {
    if (!store || !mask) return ERROR_INVALID_PARAMETER;
    FolderVisits visits(mask);
    return playListLevel(store, mask, depth, {maxCount, maxBytes}, visits);
}

// `matchCount` is not cleared here: the scan adds to the value the tree comes with.
uint32_t scanMediaTree(TreeEntryStore* tree, LPCWSTR mask, uint32_t depth, uint32_t maxCount, uint32_t maxBytes) {
    if (!tree || !mask) return ERROR_INVALID_PARAMETER;
    FolderVisits visits(mask);
    return mediaLevel(tree, mask, depth, {maxCount, maxBytes}, visits);
}
