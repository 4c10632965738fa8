#pragma once
// The file search: FindFirstFileW and its family over the device file system. The last
// component of the path is a pattern ("*" and "?", case-insensitive; see wildcard.h); the
// entries come in case-insensitive name order, without "." and "..".
// Errors: 3 when the folder does not exist, 2 when nothing in it matches, 18 from
// FindNextFileW at the end of the list, 53 for an unknown network path.

#include "platform/kernel/files.h"
#include "platform/types.h"

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};

enum FINDEX_INFO_LEVELS { FindExInfoStandard = 0 };
enum FINDEX_SEARCH_OPS { FindExSearchNameMatch = 0, FindExSearchLimitToDirectories = 1, FindExSearchLimitToDevices = 2 };

// Starts a search and returns its first entry, or INVALID_HANDLE_VALUE with the error.
HANDLE FindFirstFileW(LPCWSTR name, WIN32_FIND_DATAW* data);

// As FindFirstFileW; FindExSearchLimitToDirectories returns folders only. Other information
// levels, the device search, a filter or flags give ERROR_NOT_SUPPORTED (50) or 87.
HANDLE FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS search,
                        LPVOID filter, DWORD flags);

BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);

// Ends a search; 6 for a handle that is not a search.
BOOL FindClose(HANDLE search);
