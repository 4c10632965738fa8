#pragma once
// Which host folder a device path names, as a pair of numbers that is the same however the
// folder is reached: by its own path, through a symbolic link, or as a mounted volume. Scans
// use it to list every folder once, so that a link that leads back up ("a -> .") ends.

#include <cstdint>
#include <string_view>

namespace platform {

struct FolderIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
    bool operator<(const FolderIdentity& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// The identity of the folder at a device path (separators at the end allowed; "\\" is the
// root). False when the path does not name an existing folder.
bool folderIdentity(std::u16string_view devicePath, FolderIdentity* identity);

}  // namespace platform
