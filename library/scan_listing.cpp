/*
 * Gives the scanners their file search, their guard against entering a folder twice and their
 * limits. A scan asks scanHasWork, lets allocateForScan make the block and then adds through
 * addWithinLimits; once that sets storeFull, scanHasWork turns down further scans into the store
 * while the bit stays set.
 */
#include "library/scan_listing.h"

#include "engine/result_codes.h"
#include "library/scan_mask.h"
#include "platform/kernel/errors.h"

HANDLE startListing(const std::u16string& pattern, ListKind kind, WIN32_FIND_DATAW* found, uint32_t* error) {
    HANDLE search = INVALID_HANDLE_VALUE;
    if (kind == ListKind::foldersOnly) {
        search = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, found, FindExSearchLimitToDirectories,
                                  nullptr, 0);
        // Only ERROR_NOT_SUPPORTED falls through to the plain search. That one lists files too, so
        // a visitor that wants folders has to check the directory attribute.
        if (search != INVALID_HANDLE_VALUE || GetLastError() != ERROR_NOT_SUPPORTED) {
            *error = search == INVALID_HANDLE_VALUE ? lastErrorOr(ERROR_FILE_NOT_FOUND) : 0;
            return search;
        }
    }
    search = FindFirstFileW(pattern.c_str(), found);
    *error = search == INVALID_HANDLE_VALUE ? lastErrorOr(ERROR_FILE_NOT_FOUND) : 0;
    return search;
}

FolderVisits::FolderVisits(std::u16string_view mask) { firstTime(pathBase(splitMask(mask))); }

bool FolderVisits::enters(std::u16string_view base, const WIN32_FIND_DATAW& found) {
    return firstTime(std::u16string(base) + found.cFileName);
}

bool FolderVisits::firstTime(std::u16string_view folder) {
    platform::FolderIdentity identity;
    // The second member is false when the identity was in the set already. A folder whose identity
    // cannot be had passes and is not recorded.
    return !platform::folderIdentity(folder, &identity) || entered_.insert(identity).second;
}

bool scanHasWork(const EntryStore* store, ScanLimits limits) {
    return !(store->flags & storeFull) && store->count < limits.maxCount && store->used < limits.maxBytes;
}

uint32_t allocateForScan(EntryStore* store, ScanLimits limits) {
    if (store->data) return 0;
    return allocEntryStore(store, limits.maxBytes + recordSlack, limits.maxCount);
}

bool belowLimits(const EntryStore* store, ScanLimits limits) {
    // With maxBytes 1000 and a slack of 256, 743 used bytes pass (999) and 744 do not. The sum is
    // made in 64 bits so that it cannot wrap.
    return store->count < limits.maxCount && uint64_t{store->used} + recordSlack < limits.maxBytes;
}

bool addWithinLimits(EntryStore* store, ScanLimits limits, std::u16string_view folder, std::u16string_view name,
                     uint32_t word0, uint32_t nameOffset, uint32_t fileType) {
    if (belowLimits(store, limits) && addEntry(store, folder, name, word0, nameOffset, fileType) != EntryAdd::noRoom) {
        return true;
    }
    store->flags |= storeFull;
    return false;
}
