/*
 * Turns an errno value into the platform's last error and a FALSE result. Several host errors
 * share one platform number, so the exact cause cannot be read back from it.
 */
#include "platform/desktop/host_errors.h"

#include <cerrno>

#include "platform/kernel/errors.h"

namespace platform::desktop {
namespace {

DWORD platformError(int hostError) {
    switch (hostError) {
        case 0: return ERROR_SUCCESS;
        // A missing parent folder also arrives as ENOENT and so reads as a missing file.
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOSPC:
        case EDQUOT: return ERROR_DISK_FULL;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENAMETOOLONG: return ERROR_INVALID_NAME;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case EBUSY:
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        // Unlisted values still become an error, never success.
        default: return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace

BOOL failWith(int hostError) {
    SetLastError(platformError(hostError));
    return FALSE;
}

}  // namespace platform::desktop
