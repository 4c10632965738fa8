/*
 * Carries out the platform's file calls with host system calls. A name is resolved to a host path
 * and a handle to an OpenFile; the arguments are checked, the host is called, and a failure ends
 * up in the last-error word. The opens, deletes and renames meet in one process-wide sharing
 * table: CreateFileW registers a file there before it truncates it, the OpenFile destructor takes
 * it out, and DeleteFileW and renameFile look there before they touch the host. Reads, writes and
 * seeks need no table, only the shared reference that keeps their descriptor open.
 */
#include "platform/kernel/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/regular_file.h"
#include "platform/kernel/wide_text.h"

namespace {

using platform::fail;

// Device and inode together identify a file, since inode numbers repeat across devices. Two names
// for one file, such as hard links, compare equal, so sharing rules follow the file and not its
// path.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

struct OpenFile;

// Every open file handle, so that opens and deletes can honour the sharing modes, and the
// files a delete is removing. The lock guards the lists only: no host call that can wait (an
// open, a truncation, an unlink on a network mount that hangs) is ever made while it is held.
struct SharingTable {
    std::mutex lock;
    // Plain pointers that own nothing: each OpenFile removes itself under the lock before its
    // memory goes. An owning pointer here would keep every file open for good.
    std::vector<const OpenFile*> open;
    std::vector<FileId> deleting;
};

SharingTable& sharing() {
    // Allocated once and never freed, so a handle destroyed while the program exits still finds a
    // valid lock and lists.
    static SharingTable* t = new SharingTable;
    return *t;
}

// Owns the host descriptor. A call in progress holds a shared reference, so the descriptor cannot
// be closed, and its number reused, in the middle of a transfer.
struct OpenFile : platform::KernelObject {
    int fd;
    DWORD access;
    DWORD shareMode;
    FileId id;

    OpenFile(int f, DWORD a, DWORD s, FileId i) : fd(f), access(a), shareMode(s), id(i) {}

    ~OpenFile() override {
        {
            SharingTable& t = sharing();
            // This takes the sharing lock, which is not recursive, so the last reference to an
            // OpenFile must never be dropped by code that holds it. An open refused for sharing
            // was never listed; the erase then removes nothing.
            std::lock_guard guard(t.lock);
            t.open.erase(std::remove(t.open.begin(), t.open.end(), this), t.open.end());
        }
        close(fd);
    }
};

// The test runs both ways: what the new open wants against what the old handle shares, then the
// reverse. With a handle open for reading that shares only reading, a new open for reading and
// writing passes the first line and conflicts on the second.
bool conflicts(const OpenFile& other, DWORD access, DWORD shareMode) {
    if ((access & GENERIC_READ) && !(other.shareMode & FILE_SHARE_READ)) return true;
    if ((access & GENERIC_WRITE) && !(other.shareMode & FILE_SHARE_WRITE)) return true;
    if ((other.access & GENERIC_READ) && !(shareMode & FILE_SHARE_READ)) return true;
    if ((other.access & GENERIC_WRITE) && !(shareMode & FILE_SHARE_WRITE)) return true;
    return false;
}

// Whether a handle has this file open; call with the sharing lock held.
bool isOpen(const SharingTable& t, FileId id) {
    return std::any_of(t.open.begin(), t.open.end(), [&](const OpenFile* f) { return f->id == id; });
}

// Whether a delete is removing this file; call with the sharing lock held.
bool isBeingDeleted(const SharingTable& t, FileId id) {
    return std::find(t.deleting.begin(), t.deleting.end(), id) != t.deleting.end();
}

// Access with neither flag still needs a host mode and gets O_RDONLY; transferTarget refuses reads
// on such a handle all the same, because it tests the access stored in OpenFile.
int hostOpenMode(DWORD access) {
    bool read = access & GENERIC_READ;
    bool write = access & GENERIC_WRITE;
    return (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
}

std::shared_ptr<OpenFile> openHandle(HANDLE handle) {
    auto file = platform::findHandleAs<OpenFile>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

bool resolveName(LPCWSTR name, platform::ResolvedPath* resolved) {
    if (!name) return fail(ERROR_INVALID_PARAMETER);
    if (!*name) return fail(ERROR_PATH_NOT_FOUND);
    if (DWORD error = platform::resolveDevicePath({name, platform::wideLength(name)}, resolved)) return fail(error);
    return true;
}

// A failed stat counts as not read-only, which leaves it to the host call that follows to report
// the real error.
bool readOnlyOnHost(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && platform::hostReadOnly(hostPath, st.st_mode);
}

// The checks before a transfer: an open file handle with the access asked for, a buffer when
// bytes are to move, and no injected fault at this point. Null with the error set otherwise.
std::shared_ptr<OpenFile> transferTarget(HANDLE handle, DWORD access, bool hasBuffer, platform::fault::Point point) {
    auto file = openHandle(handle);
    if (!file) return nullptr;
    DWORD error = !hasBuffer ? ERROR_INVALID_PARAMETER : !(file->access & access) ? ERROR_ACCESS_DENIED : 0;
    // Asked only once the call has passed its own checks, so a rejected call does not use up a
    // scheduled fault.
    if (!error) error = platform::fault::check(point);
    if (error) {
        fail(error);
        return nullptr;
    }
    return file;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, void*, DWORD creation, DWORD, HANDLE) {
    platform::ResolvedPath path;
    if (!resolveName(name, &path)) return INVALID_HANDLE_VALUE;
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) {
        fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool truncate = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    DWORD error = 0;
    // The order decides which error wins: CREATE_NEW on an existing folder reports that the name
    // exists, not that access is denied, and TRUNCATE_EXISTING on a missing file reports it
    // missing even without write access.
    if (path.exists && creation == CREATE_NEW) {
        error = ERROR_FILE_EXISTS;
    } else if (path.isFolder) {
        error = ERROR_ACCESS_DENIED;
    } else if (!path.exists && (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING)) {
        error = ERROR_FILE_NOT_FOUND;
    } else if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) {
        error = ERROR_INVALID_PARAMETER;
    } else if (path.exists && ((access & GENERIC_WRITE) || truncate) && readOnlyOnHost(path.hostPath)) {
        error = ERROR_ACCESS_DENIED;
    }
    if (!error) error = platform::fault::check(platform::fault::Point::open);
    if (error) {
        fail(error);
        return INVALID_HANDLE_VALUE;
    }

    struct stat st;
    // For a path that was missing when resolved, O_EXCL makes the open fail if a file has appeared
    // there since, rather than adopt one that skipped the checks above.
    int fd = platform::openRegularFile(path.hostPath, hostOpenMode(access) | (path.exists ? 0 : O_CREAT | O_EXCL), &st,
                                       &error);
    if (fd < 0) {
        fail(error);
        return INVALID_HANDLE_VALUE;
    }
    FileId id{st.st_dev, st.st_ino};
    // From here on the handle's destructor closes the descriptor (and forgets the handle).
    auto file = std::make_shared<OpenFile>(fd, access, shareMode, id);
    SharingTable& t = sharing();
    {
        // The check and the registration share one lock, so two conflicting opens cannot both
        // pass, and a delete either sees this handle or is seen here.
        std::lock_guard guard(t.lock);
        if (isBeingDeleted(t, id)) {
            error = ERROR_ACCESS_DENIED;
        } else if (std::any_of(t.open.begin(), t.open.end(), [&](const OpenFile* other) {
                       return other->id == id && conflicts(*other, access, shareMode);
                   })) {
            error = ERROR_SHARING_VIOLATION;
        } else {
            t.open.push_back(file.get());
        }
    }
    if (error) {
        fail(error);
        return INVALID_HANDLE_VALUE;
    }
    // Truncation waits until the sharing check has passed, so a refused open leaves the content
    // alone. CREATE_ALWAYS without GENERIC_WRITE has a read-only descriptor, on which ftruncate
    // fails; truncating by path covers that case.
    if (truncate && path.exists && ftruncate(fd, 0) != 0 && ::truncate(path.hostPath.c_str(), 0) != 0) {
        platform::failFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = platform::addHandle(file);
    bool reportExisting = path.exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : 0);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, DWORD* bytesRead, void*) {
    if (bytesRead) *bytesRead = 0;
    auto file = transferTarget(handle, GENERIC_READ, buffer || count == 0, platform::fault::Point::read);
    if (!file) return FALSE;
    DWORD done = 0;
    // The host may return fewer bytes than asked, so it is asked again until the count is met or a
    // read gives 0, the end of the file. With 60 bytes left and a count of 100, the reads give 60
    // and then 0, and the call succeeds with 60.
    while (done < count) {
        ssize_t n = read(file->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (done > 0) break;  // report what arrived; the next call meets the error
            return platform::failFromErrno();
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (bytesRead) *bytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, DWORD* bytesWritten, void*) {
    if (bytesWritten) *bytesWritten = 0;
    auto file = transferTarget(handle, GENERIC_WRITE, buffer || count == 0, platform::fault::Point::write);
    if (!file) return FALSE;
    DWORD done = 0;
    while (done < count) {
        ssize_t n = write(file->fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Unlike ReadFile, a failure after some bytes is reported at once; those bytes stay in
            // the file and the position has moved past them.
            if (bytesWritten) *bytesWritten = done;
            return platform::failFromErrno();
        }
        done += static_cast<DWORD>(n);
    }
    if (bytesWritten) *bytesWritten = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
    auto file = openHandle(handle);
    if (!file) return INVALID_SET_FILE_POINTER;
    if (DWORD injected = platform::fault::check(platform::fault::Point::seek)) {
        fail(injected);
        return INVALID_SET_FILE_POINTER;
    }
    // The low half goes through uint32_t so that its sign bit does not spread over the high half.
    // High -1 with low -16 makes 0xFFFFFFFFFFFFFFF0, which is -16; without a high half the 32-bit
    // distance is simply sign-extended.
    int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                       static_cast<uint32_t>(distance))
                                : static_cast<int64_t>(distance);
    int64_t origin = 0;
    if (method == FILE_CURRENT) {
        origin = lseek(file->fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        // The size comes from fstat and not from a seek to the end, so a target refused below
        // leaves the position where it was.
        struct stat st;
        origin = fstat(file->fd, &st) == 0 ? st.st_size : -1;
    } else if (method != FILE_BEGIN) {
        fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (origin < 0) {
        platform::failFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = origin + move;
    if (target < 0) {
        fail(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(file->fd, target, SEEK_SET) < 0) {
        platform::failFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    // A position whose low 32 bits are 0xFFFFFFFF returns the same value as a failure; the cleared
    // error word lets the caller tell them apart.
    SetLastError(0);
    return static_cast<DWORD>(target & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
    auto file = openHandle(handle);
    if (!file) return INVALID_FILE_SIZE;
    struct stat st;
    if (fstat(file->fd, &st) != 0) {
        platform::failFromErrno();
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    // Cleared for the same reason as in SetFilePointer: a low half of 0xFFFFFFFF can be a real
    // size.
    SetLastError(0);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL DeleteFileW(LPCWSTR name) {
    platform::ResolvedPath path;
    if (!resolveName(name, &path)) return FALSE;
    if (!path.exists) return fail(ERROR_FILE_NOT_FOUND);
    if (path.isFolder || readOnlyOnHost(path.hostPath)) return fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (stat(path.hostPath.c_str(), &st) != 0) return platform::failFromErrno();
    FileId id{st.st_dev, st.st_ino};
    SharingTable& t = sharing();
    {
        std::lock_guard guard(t.lock);
        if (isOpen(t, id)) return fail(ERROR_SHARING_VIOLATION);
        t.deleting.push_back(id);  // opens meanwhile are refused: the unlink runs unlocked
    }
    bool removed = unlink(path.hostPath.c_str()) == 0;
    // Saved at once, because the locking and list work below may change errno.
    int hostError = errno;
    {
        std::lock_guard guard(t.lock);
        // Removes one entry only. Two deletes of the same file at a time each add their own, so
        // the first to finish leaves the other's mark in place.
        t.deleting.erase(std::find(t.deleting.begin(), t.deleting.end(), id));
    }
    if (!removed) return fail(platform::errorFromErrno(hostError));
    return TRUE;
}

namespace {

// Renames a file on the host, the destination missing (MoveFileW) or replaced (DeleteAndRenameFile).
BOOL renameFile(LPCWSTR sourceName, LPCWSTR destinationName, bool replacing) {
    platform::ResolvedPath source, destination;
    if (!resolveName(sourceName, &source) || !resolveName(destinationName, &destination)) return FALSE;
    if (!source.exists || (replacing && !destination.exists)) return fail(ERROR_FILE_NOT_FOUND);
    if (!replacing && destination.exists) return fail(ERROR_ALREADY_EXISTS);
    // Only a destination about to be replaced is tested for being read-only; a read-only source
    // may be renamed.
    if (source.isFolder || destination.isFolder || (replacing && readOnlyOnHost(destination.hostPath))) {
        return fail(ERROR_ACCESS_DENIED);
    }
    std::vector<FileId> ids;
    for (const platform::ResolvedPath* path : {&source, &destination}) {
        struct stat st;
        if (path->exists && stat(path->hostPath.c_str(), &st) == 0) ids.push_back({st.st_dev, st.st_ino});
    }
    SharingTable& t = sharing();
    std::lock_guard guard(t.lock);  // held so that no open slips in: a rename does not wait
    for (const FileId& id : ids) {
        if (isOpen(t, id)) return fail(ERROR_SHARING_VIOLATION);
    }
    const char* from = source.hostPath.c_str();
    const char* to = destination.hostPath.c_str();
    // The earlier existence check can be out of date, as other programs do not take this lock.
    // RENAME_NOREPLACE makes the host refuse a destination that has appeared since, with EEXIST,
    // instead of overwriting it.
    int result = replacing ? ::rename(from, to) : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    // A file system that cannot rename without replacing can still link the new name first.
    if (result != 0 && !replacing && errno == EINVAL && ::link(from, to) == 0) result = ::unlink(from);
    if (result != 0) return errno == EEXIST ? fail(ERROR_ALREADY_EXISTS) : platform::failFromErrno();
    return TRUE;
}

}  // namespace

BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName) { return renameFile(existingName, newName, false); }

// The destination comes first here, the reverse of MoveFileW, so the arguments are swapped on the
// way to renameFile.
BOOL DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source) { return renameFile(source, destination, true); }

BOOL CreateDirectoryW(LPCWSTR name, void*) {
    platform::ResolvedPath path;
    if (!resolveName(name, &path)) return FALSE;
    if (path.exists) return fail(ERROR_ALREADY_EXISTS);
    if (mkdir(path.hostPath.c_str(), 0777) != 0) {
        // A folder created by someone else since the check above gives the same error as that
        // check; the general errno table would give ERROR_FILE_EXISTS.
        return errno == EEXIST ? fail(ERROR_ALREADY_EXISTS) : platform::failFromErrno();
    }
    return TRUE;
}
