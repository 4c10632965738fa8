#pragma once
// Folder entries as the platform reports them, for the file search. Inside platform/ only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/files.h"

namespace platform {

struct FolderEntry {
    std::u16string name;
    DWORD attributes = 0;
    uint64_t size = 0;
    FILETIME created{}, accessed{}, written{};
};

// The entries of a host folder in case-insensitive name order (ties in code-unit order), so
// that every machine lists the same folder the same way. In the device root the mounted
// volumes are listed too (folder + 0x100) and hide host entries of the same name. Entries
// whose names do not fit a find record are left out. Returns 0 or the platform error.
DWORD listFolder(const std::string& hostFolder, bool isRoot, std::vector<FolderEntry>* entries);

}  // namespace platform
