/*
 * Opens host files while refusing special ones, and tells whether a file counts as read-only.
 */
#include "platform/kernel/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"

namespace platform {

int openRegularFile(const std::string& hostPath, int flags, struct stat* info, DWORD* error) {
    int fd = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO opened for writing with no reader, a socket, a device without its hardware.
        *error = errno == ENXIO ? ERROR_ACCESS_DENIED : errorFromErrno(errno);
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    // Checks the open descriptor, not the path, so the file examined is the one kept even if the
    // path is replaced meanwhile.
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        *error = ERROR_ACCESS_DENIED;
        return -1;
    }
    return fd;
}

bool hostReadOnly(const std::string& hostPath, unsigned mode) {
    // Mode 0444 is read-only even for root, whom access() would let write.
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(hostPath.c_str(), W_OK) != 0;
}

}  // namespace platform
