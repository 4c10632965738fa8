#include "platform/registry/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/regular_file.h"
#include "platform/registry/hive_writes.h"

namespace platform::registry {

namespace {

std::atomic<void (*)(const char*)> reporterHook{nullptr};

FileStamp stampFrom(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = static_cast<uint64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// The most a hive file may hold; real ones hold a few kilobytes.
constexpr off_t maxHiveBytes = off_t{64} << 20;
constexpr char tooLarge[] = "larger than the 64 MB a hive may hold";

// Why a hive file could not be opened, in a few words.
std::string openFailure(const std::string& path, DWORD error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "not a regular file";
    if (error == ERROR_ACCESS_DENIED) return "access denied";
    if (error == ERROR_PATH_NOT_FOUND) return "its folder is missing or not a folder";
    return "error " + std::to_string(error);
}

// The whole file; 0 with an empty text and a missing stamp when it does not exist. Only a
// regular file of at most maxHiveBytes is read, and the open never waits (a FIFO is refused,
// not waited on); `why` says what is wrong with any other.
DWORD readWhole(const std::string& path, std::string* bytes, FileStamp* stamp, std::string* why) {
    bytes->clear();
    *stamp = FileStamp{};
    struct stat st {};
    DWORD error = ERROR_SUCCESS;
    int fd = platform::openRegularFile(path, O_RDONLY | O_CLOEXEC, &st, &error);
    if (fd < 0) {
        if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
        *why = openFailure(path, error);
        return error;
    }
    if (st.st_size > maxHiveBytes) {
        ::close(fd);
        *why = tooLarge;
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *stamp = stampFrom(st);
    bytes->reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            error = platform::errorFromErrno(errno);
            break;
        }
        bytes->append(chunk, static_cast<size_t>(n));
        if (bytes->size() > static_cast<size_t>(maxHiveBytes)) {  // it grew while being read
            *why = tooLarge;
            error = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
    }
    ::close(fd);
    return error;
}

// Holds the hive's lock file exclusively for its lifetime. The lock lives in a file of its
// own because saving replaces the hive file itself.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        std::error_code ignored;
        std::filesystem::create_directories(folderOf(path), ignored);
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = platform::errorFromErrno(errno);
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = platform::errorFromErrno(errno);
                break;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    DWORD error() const { return error_; }

private:
    int fd_ = -1;
    DWORD error_ = ERROR_SUCCESS;
};

void reportSkipped(const std::string& path, const ParsedHive& parsed) {
    for (const std::string& w : parsed.warnings) report(path + " " + w);
    if (parsed.skipped > parsed.warnings.size()) {
        report(path + ": " + std::to_string(parsed.skipped - parsed.warnings.size()) + " more lines skipped");
    }
}

}  // namespace

void report(const std::string& line) {
    std::fprintf(stderr, "orvix: registry: %s\n", line.c_str());
    if (auto hook = reporterHook.load()) hook(("registry: " + line).c_str());
}

void setReporter(void (*reporter)(const char* line)) { reporterHook = reporter; }

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileStamp{};
    return stampFrom(st);
}

LoadedHive loadHiveFile(const std::string& path, std::u16string_view rootName) {
    LoadedHive loaded;
    std::string bytes, why;
    if (readWhole(path, &bytes, &loaded.stamp, &why) != ERROR_SUCCESS) {
        report(path + " cannot be read (" + why + "): read as empty");
        loaded.stamp = stampOf(path);  // reported once, not at every open
        return loaded;
    }
    ParsedHive parsed = parseHive(bytes, rootName);
    reportSkipped(path, parsed);
    loaded.hive = std::move(parsed.hive);
    return loaded;
}

DWORD saveHiveFile(const std::string& path, std::u16string_view rootName, const std::function<void(Hive&)>& apply,
                   LoadedHive* saved) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;  // nothing beside it either, not even the lock
    const mode_t mode = exists ? st.st_mode & 07777 : 0644;

    FileLock lock(path);
    if (lock.error() != ERROR_SUCCESS) return lock.error();
    std::string bytes, why;
    FileStamp stamp;
    DWORD error = readWhole(path, &bytes, &stamp, &why);
    if (error != ERROR_SUCCESS) return error;  // never replace a hive that could not be read
    ParsedHive parsed = parseHive(bytes, rootName);
    removeStaleTemporaries(path);
    if (parsed.skipped > 0) {
        std::string kept;
        error = keepRescueCopy(path, bytes, mode, &kept);
        if (error != ERROR_SUCCESS) return error;
        report(path + " had lines that did not parse: its old text is kept as " + kept);
    }

    apply(parsed.hive);
    error = writeAtomically(path, formatHive(parsed.hive, rootName), mode);
    if (error != ERROR_SUCCESS) return error;
    saved->hive = std::move(parsed.hive);
    saved->stamp = stampOf(path);
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
