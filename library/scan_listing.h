#pragma once
// What the scanners share besides the splitting: listing a pattern through the platform's
// file search, and the limits a scan keeps.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "library/entry_store.h"
#include "library/library_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/find.h"
#include "platform/kernel/folder_identity.h"

enum class ListKind {
    everything,   // FindFirstFileW
    foldersOnly,  // the directory-only FindFirstFileExW, or FindFirstFileW where that is not supported
};

// Starts a search of `pattern`: the search handle with its first entry in *found, or
// INVALID_HANDLE_VALUE with the error of the search in *error.
HANDLE startListing(const std::u16string& pattern, ListKind kind, WIN32_FIND_DATAW* found, uint32_t* error);

// Hands every entry that `pattern` lists to `visit` until it returns false. Returns 0, or
// the error with which the search could not start (2 when nothing matched).
template <class Visit>
uint32_t forEachFound(const std::u16string& pattern, ListKind kind, Visit&& visit) {
    WIN32_FIND_DATAW found;
    uint32_t error = 0;
    HANDLE search = startListing(pattern, kind, &found, &error);
    if (search == INVALID_HANDLE_VALUE) return error;
    while (visit(found) && FindNextFileW(search, &found)) {
    }
    FindClose(search);
    return 0;
}

inline bool isDotFolder(const WIN32_FIND_DATAW& found) {
    const WCHAR* n = found.cFileName;
    return n[0] == u'.' && (n[1] == 0 || (n[1] == u'.' && n[2] == 0));
}

// The root folder the network shares appear under, as the root lists it.
inline bool isMountedNetworkFolder(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) &&
           std::u16string_view(found.cFileName) == library.networkFolderName;
}

// The listing ended normally: nothing matched, or no more entries.
inline bool listingEnded(uint32_t error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES; }

// The folders one scan has gone into, by their identity on the host. A scan goes into each
// folder once, under the first path it comes to it by (in listing order): a symbolic link that
// leads back up (a loop such as "a -> .") or to a folder the scan has already been through is
// not followed again, so every scan ends and no file is found twice.
class FolderVisits {
public:
    // The folder the file mask starts from counts as entered.
    explicit FolderVisits(std::u16string_view mask);

    // Whether the scan goes into the sub-folder `found` of the folder `base` (a path ending
    // in a separator); true also for one whose identity cannot be had (its listing reports why).
    bool enters(std::u16string_view base, const WIN32_FIND_DATAW& found);

private:
    bool firstTime(std::u16string_view folder);

    std::set<platform::FolderIdentity> entered_;
};

struct ScanLimits {
    uint32_t maxCount;
    uint32_t maxBytes;
};

// A scan does any work only while the store is not full and below both limits.
bool scanHasWork(const EntryStore* store, ScanLimits limits);

// The first scan into an empty store (no data block) allocates it: maxBytes + 256 bytes of
// records and maxCount offsets. 0, or 8 when that fails.
uint32_t allocateForScan(EntryStore* store, ScanLimits limits);

// A record may be added while fewer than maxCount are stored and 256 more bytes would still
// stay below maxBytes.
bool belowLimits(const EntryStore* store, ScanLimits limits);

// Adds a record (see addEntry) while the store is below the limits and has room for it;
// otherwise sets the full bit and returns false. A path too long to store is skipped (true).
bool addWithinLimits(EntryStore* store, ScanLimits limits, std::u16string_view folder, std::u16string_view name,
                     uint32_t word0, uint32_t nameOffset, uint32_t fileType);
