/*
 * Turns host errno values into platform errors and stores them in the last-error word, so that a
 * failing BOOL call can do both in its return statement.
 */
#include "platform/kernel/host_errors.h"

#include <cerrno>

#include "platform/kernel/errors.h"

namespace platform {
namespace {

struct ErrnoMapping {
    int hostError;
    DWORD error;
};

// Several host values may share one platform error, so the mapping cannot be reversed: ENOSPC,
// EDQUOT and EFBIG all become ERROR_DISK_FULL.
constexpr ErrnoMapping errnoTable[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EEXIST, ERROR_FILE_EXISTS},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {ENXIO, ERROR_NOT_READY},
    {ENODEV, ERROR_NOT_READY},
    {EIO, ERROR_GEN_FAILURE},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
};

}  // namespace

DWORD errorFromErrno(int hostError) {
    for (const ErrnoMapping& m : errnoTable) {
        if (m.hostError == hostError) return m.error;
    }
    return ERROR_GEN_FAILURE;
}

// Call this straight after the failed host call; another call in between may overwrite errno.
BOOL failFromErrno() { return fail(errorFromErrno(errno)); }

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace platform
