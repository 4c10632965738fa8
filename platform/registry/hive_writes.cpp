#include "platform/registry/hive_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"

namespace platform::registry {

std::string folderOf(const std::string& path) {
    std::filesystem::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

namespace {

// Rescue copies of one hive: FILE.bad and FILE.bad.1 up to this many less one.
constexpr int rescueSlots = 5;
// mkstemp's pattern, which names the save temporaries.
constexpr char temporarySuffix[] = ".XXXXXX";
constexpr size_t temporaryLetters = 6;

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `bytes` to a new temporary file beside `path` and flushes it; *temp names it.
DWORD writeTemporary(const std::string& path, const std::string& bytes, mode_t mode, std::string* temp) {
    std::error_code ignored;
    std::filesystem::create_directories(folderOf(path), ignored);
    *temp = path + temporarySuffix;
    int fd = ::mkstemp(temp->data());
    if (fd < 0) return platform::errorFromErrno(errno);
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok) return ERROR_SUCCESS;
    ::unlink(temp->c_str());
    return platform::errorFromErrno(error);
}

void syncFolder(const std::string& path) {
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Renames `from` to `to` unless `to` exists: 0, EEXIST, or the error. Folders that cannot
// refuse the replacement themselves are asked first (the caller holds the hive's lock).
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string rescueName(const std::string& path, int slot) {
    std::string name = path + ".bad";
    if (slot > 0) name.append(".").append(std::to_string(slot));
    return name;
}

// A name mkstemp gives FILE's temporaries: FILE. and six letters and digits. Six small
// letters alone could be a word a person named a copy by ("backup"), and are left alone.
bool isTemporaryName(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 1 + temporaryLetters || name.substr(0, base.size()) != base || name[base.size()] != '.') {
        return false;
    }
    bool word = true;
    for (char c : name.substr(base.size() + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        word = word && std::islower(static_cast<unsigned char>(c));
    }
    return !word;
}

}  // namespace

DWORD writeAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string temp;
    DWORD error = writeTemporary(path, bytes, mode, &temp);
    if (error != ERROR_SUCCESS) return error;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = platform::errorFromErrno(errno);
        ::unlink(temp.c_str());
        return error;
    }
    syncFolder(path);
    return ERROR_SUCCESS;
}

DWORD keepRescueCopy(const std::string& path, const std::string& bytes, mode_t mode, std::string* kept) {
    std::string temp;
    DWORD error = writeTemporary(path, bytes, mode, &temp);
    if (error != ERROR_SUCCESS) return error;
    int result = EEXIST;
    for (int slot = 0; slot < rescueSlots && result == EEXIST; ++slot) {
        *kept = rescueName(path, slot);
        result = renameWithoutReplacing(temp, *kept);
    }
    if (result == EEXIST) {
        ::unlink(rescueName(path, 1).c_str());
        for (int slot = 2; slot < rescueSlots; ++slot) ::rename(rescueName(path, slot).c_str(), rescueName(path, slot - 1).c_str());
        *kept = rescueName(path, rescueSlots - 1);
        result = renameWithoutReplacing(temp, *kept);
    }
    if (result != 0) {
        ::unlink(temp.c_str());
        return platform::errorFromErrno(result);
    }
    syncFolder(path);
    return ERROR_SUCCESS;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string base = std::filesystem::path(path).filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, base)) continue;
        const std::string stale = folder + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
    }
    ::closedir(dir);
}

}  // namespace platform::registry
