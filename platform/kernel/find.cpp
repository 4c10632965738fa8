/*
 * Runs a file search over a snapshot. Starting one lists the whole folder, keeps the matching
 * entries in an object behind the handle and returns the first; later calls step through that
 * stored list without reading the folder again. Files added or removed after the start therefore
 * do not change the results.
 */
#include "platform/kernel/find.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/folder_listing.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/wide_text.h"
#include "platform/kernel/wildcard.h"

namespace {

struct Search : platform::KernelObject {
    std::vector<platform::FolderEntry> matches;
    // Index of the entry that the next FindNextFileW returns; startSearch sets it to 1 because it
    // hands out entry 0 itself.
    size_t next = 0;
};

void fill(const platform::FolderEntry& entry, WIN32_FIND_DATAW* data) {
    // The zeros also end the name, because the copy below brings no terminator.
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = entry.attributes;
    data->ftCreationTime = entry.created;
    data->ftLastAccessTime = entry.accessed;
    data->ftLastWriteTime = entry.written;
    data->nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFF);
    std::memcpy(data->cFileName, entry.name.data(), entry.name.size() * sizeof(WCHAR));  // listFolder keeps names short
}

HANDLE startSearch(LPCWSTR name, WIN32_FIND_DATAW* data, bool foldersOnly) {
    if (!name || !data) {
        platform::fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    platform::SearchTarget target;
    DWORD error = platform::resolveSearchPath({name, platform::wideLength(name)}, &target);
    std::vector<platform::FolderEntry> entries;
    if (!error) error = platform::listFolder(target.hostFolder, target.isRoot, &entries);
    if (error) {
        platform::fail(error);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<Search>();
    for (platform::FolderEntry& entry : entries) {
        if (foldersOnly && !(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        // An empty pattern matches nothing and so ends in ERROR_FILE_NOT_FOUND. Matches are
        // appended in the order listFolder sorted them.
        if (!target.pattern.empty() && platform::matchesWildcard(target.pattern, entry.name)) {
            search->matches.push_back(std::move(entry));
        }
    }
    // No handle is made for an empty result, so entry 0 exists below.
    if (search->matches.empty()) {
        platform::fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    fill(search->matches[0], data);
    search->next = 1;
    SetLastError(0);
    return platform::addHandle(search);
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR name, WIN32_FIND_DATAW* data) { return startSearch(name, data, false); }

HANDLE FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS search,
                        LPVOID filter, DWORD flags) {
    // These give ERROR_INVALID_PARAMETER, while the device search gives ERROR_NOT_SUPPORTED below.
    // Since one level is accepted, the data pointer can be cast to WIN32_FIND_DATAW.
    if (level != FindExInfoStandard || filter || flags) {
        platform::fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (search != FindExSearchNameMatch && search != FindExSearchLimitToDirectories) {
        platform::fail(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    return startSearch(name, static_cast<WIN32_FIND_DATAW*>(data), search == FindExSearchLimitToDirectories);
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data) {
    auto search = platform::findHandleAs<Search>(handle);
    if (!search) return platform::fail(ERROR_INVALID_HANDLE);
    if (!data) return platform::fail(ERROR_INVALID_PARAMETER);
    // The index stays at the end, so further calls repeat this error. With three matches, two
    // calls succeed and the third fails.
    if (search->next >= search->matches.size()) return platform::fail(ERROR_NO_MORE_FILES);
    fill(search->matches[search->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    // Looks the handle up as a Search first, so that a file handle passed here by mistake is not
    // removed.
    if (!platform::findHandleAs<Search>(handle)) return platform::fail(ERROR_INVALID_HANDLE);
    platform::removeHandle(handle);
    return TRUE;
}
