#include "library/folder_scan.h"

#include <string_view>

#include "library/library_state.h"
#include "library/scan_listing.h"
#include "library/scan_spec.h"
#include "settings/settings_state.h"

namespace {

constexpr uint32_t treeFileBit = 1;

uint32_t treeWord(uint32_t depth, bool isFile) { return depth << 16 | (isFile ? treeFileBit : 0); }

bool isMountedNetworkFolder(const WIN32_FIND_DATAW& f) {
    return (f.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) && std::u16string_view(f.cFileName) == library.networkFolderName;
}

bool isEmptyFile(const WIN32_FIND_DATAW& f) { return f.nFileSizeLow == 0 && f.nFileSizeHigh == 0; }

// Adds one tree record within the limits; false (with the full bit set) when there is no room.
bool addTreeRecord(EntryStore* store, ScanLimits limits, std::u16string_view base, uint32_t nameOffset,
                   const WIN32_FIND_DATAW& f, uint32_t word, uint16_t type) {
    EntryAdd added = belowLimits(store, limits) ? addEntry(store, base, f.cFileName, word, nameOffset, type)
                                                : EntryAdd::noRoom;
    if (added != EntryAdd::noRoom) return true;
    store->flags |= storeFull;
    return false;
}

uint32_t playListLevel(EntryStore* store, std::u16string_view text, uint32_t depth, ScanLimits limits) {
    if (!scanHasWork(store, limits)) return 0;
    if (uint32_t error = allocateForScan(store, limits)) return error;
    ScanSpec spec = splitSpec(text);
    std::u16string_view base = pathBase(spec);

    if (!spec.wildcardFolder) {
        bool full = false;
        uint32_t error = forEachFound(std::u16string(text), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
            if ((f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_INROM)) || isEmptyFile(f)) return true;
            uint16_t type = playListFileType(f.cFileName);
            if (type == fileTypeOther) return true;
            full = !addTreeRecord(store, limits, base, spec.prefixLength, f, treeWord(depth, true), type);
            return !full;
        });
        if (error && !listingEnded(error)) return error;
        if (full) return 0;
    }

    uint32_t status = 0;
    uint32_t error = forEachFound(folderPattern(spec), ListKind::foldersOnly, [&](const WIN32_FIND_DATAW& f) {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isMountedNetworkFolder(f) || isDotFolder(f)) return true;
        if (!addTreeRecord(store, limits, base, spec.prefixLength, f, treeWord(depth, false), fileTypeOther)) {
            status = ERROR_NO_MORE_FILES;
            return false;
        }
        status = playListLevel(store, subSpec(spec, f.cFileName), depth + 1, limits);
        return status == 0;
    });
    if (error && !listingEnded(error)) return error;
    return status;
}

uint32_t mediaLevel(TreeEntryStore* tree, std::u16string_view text, uint32_t depth, ScanLimits limits) {
    EntryStore* store = &tree->entries;
    if (!scanHasWork(store, limits)) return 0;
    if (uint32_t error = allocateForScan(store, limits)) return error;
    ScanSpec spec = splitSpec(text);
    std::u16string_view base = pathBase(spec);
    bool listFiles = limits.maxCount == mediaTreeListsFiles;

    if (!spec.wildcardFolder) {
        bool full = false;
        uint32_t error = forEachFound(std::u16string(text), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
            if (f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_INROM)) return true;
            if (!listFiles) {
                tree->matchCount += 1;
                return true;
            }
            if (isEmptyFile(f)) return true;
            if (!belowLimits(store, limits)) {
                store->flags |= storeFull;
                full = true;
                return false;
            }
            tree->matchCount += 1;
            full = !addTreeRecord(store, limits, base, spec.prefixLength, f, treeWord(depth, true),
                                  mediaFileType(f.cFileName));
            return !full;
        });
        if (error && !listingEnded(error)) return error;
        if (full) return 0;
    }

    uint32_t status = 0;
    uint32_t error = forEachFound(folderPattern(spec), ListKind::everything, [&](const WIN32_FIND_DATAW& f) {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (f.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) || isDotFolder(f) ||
            (isMountedNetworkFolder(f) && settings.skipNetworkFolder == 1)) {
            return true;
        }
        uint32_t record = store->count;
        if (!addTreeRecord(store, limits, base, spec.prefixLength, f, treeWord(depth, false), fileTypeOther)) {
            status = ERROR_NO_MORE_FILES;
            return false;
        }
        if (settings.recurse != 1) return true;
        uint32_t matchesBefore = tree->matchCount;
        status = mediaLevel(tree, subSpec(spec, f.cFileName), depth + 1, limits);
        // Only folders that lead to files stay in the tree.
        if (tree->matchCount == matchesBefore) dropEntriesFrom(store, record);
        return status == 0;
    });
    if (error && !listingEnded(error) && error != ERROR_ACCESS_DENIED) return error;
    return status;
}

}  // namespace

uint32_t scanPlayListTree(EntryStore* store, LPCWSTR spec, uint32_t depth, uint32_t maxCount, uint32_t maxBytes) {
    if (!store || !spec) return ERROR_INVALID_PARAMETER;
    return playListLevel(store, spec, depth, {maxCount, maxBytes});
}

uint32_t scanMediaTree(TreeEntryStore* tree, LPCWSTR spec, uint32_t depth, uint32_t maxCount, uint32_t maxBytes) {
    if (!tree || !spec) return ERROR_INVALID_PARAMETER;
    return mediaLevel(tree, spec, depth, {maxCount, maxBytes});
}
