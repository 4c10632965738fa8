/*
 * Resolves a device path and takes the device and inode numbers from stat, which follows links; on
 * failure *identity is left as it was.
 */
#include "platform/kernel/folder_identity.h"

#include <sys/stat.h>

#include "platform/kernel/device_fs.h"

namespace platform {

bool folderIdentity(std::u16string_view devicePath, FolderIdentity* identity) {
    ResolvedPath resolved;
    if (resolveDevicePath(devicePath, &resolved) != 0 || !resolved.exists || !resolved.isFolder) return false;
    struct stat st;
    if (stat(resolved.hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    *identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

}  // namespace platform
