#include "platform/desktop/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/host_path.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/regular_file.h"

using platform::fail;
using platform::failFromErrno;
using platform::desktop::hostPath;

namespace {

struct HostFile {
    int fd = -1;
    explicit HostFile(int descriptor) : fd(descriptor) {}
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile() {
        if (fd >= 0) close(fd);
    }
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the rest of `from` into `to`; false with errno set on a read or write error.
bool copyContents(int from, int to) {
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        ssize_t got = read(from, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!writeAll(to, chunk.data(), static_cast<size_t>(got))) return false;
    }
}

// Puts the finished copy in place: replacing the destination, or only where there is none.
bool moveIntoPlace(const std::string& temp, const std::string& destination, bool failIfExists) {
    if (!failIfExists) return rename(temp.c_str(), destination.c_str()) == 0;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (link(temp.c_str(), destination.c_str()) != 0) return false;
    unlink(temp.c_str());
    return true;
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR path, void*) {
    if (path == nullptr) return fail(ERROR_INVALID_PARAMETER);
    if (mkdir(hostPath(path).c_str(), 0777) == 0) return TRUE;
    if (errno == EEXIST) return fail(ERROR_ALREADY_EXISTS);
    // The parent is missing: the platform calls that a missing path, not a missing file.
    if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND);
    return failFromErrno();
}

BOOL CopyFileA(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists) {
    if (existingPath == nullptr || newPath == nullptr) return fail(ERROR_INVALID_PARAMETER);
    struct stat info {};
    DWORD openError = 0;  // a FIFO or a device is refused at once, never waited for
    HostFile source(platform::openRegularFile(hostPath(existingPath), O_RDONLY | O_CLOEXEC, &info, &openError));
    if (source.fd < 0) return fail(openError);

    std::string destination = hostPath(newPath);
    std::string temp = destination + ".copy-XXXXXX";
    HostFile copy(mkostemp(temp.data(), O_CLOEXEC));
    if (copy.fd < 0) return errno == ENOENT ? fail(ERROR_PATH_NOT_FOUND) : failFromErrno();

    bool done = copyContents(source.fd, copy.fd) && fchmod(copy.fd, info.st_mode & 0777) == 0;
    if (done) {
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        done = futimens(copy.fd, times) == 0 && fsync(copy.fd) == 0 &&
               moveIntoPlace(temp, destination, failIfExists != FALSE);
    }
    if (done) return TRUE;
    DWORD error = platform::errorFromErrno(errno);  // 80 when the destination exists
    unlink(temp.c_str());
    return fail(error);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (path == nullptr) return fail(ERROR_INVALID_PARAMETER);
    if (chdir(hostPath(path).c_str()) == 0) return TRUE;
    return failFromErrno();
}
