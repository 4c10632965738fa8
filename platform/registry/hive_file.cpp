#include "platform/registry/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"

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

// The whole file; 0 with an empty text and a missing stamp when it does not exist.
DWORD readWhole(const std::string& path, std::string* bytes, FileStamp* stamp) {
    bytes->clear();
    *stamp = FileStamp{};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERROR_SUCCESS : platform::errorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0) *stamp = stampFrom(st);
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            DWORD error = platform::errorFromErrno(errno);
            ::close(fd);
            return error;
        }
        bytes->append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ERROR_SUCCESS;
}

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

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`.
DWORD writeAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    std::error_code ignored;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return platform::errorFromErrno(errno);
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return platform::errorFromErrno(error);
    }
    std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ERROR_SUCCESS;
}

// Holds the hive's lock file exclusively for its lifetime. The lock lives in a file of its
// own because saving replaces the hive file itself.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        std::error_code ignored;
        std::filesystem::path target(path);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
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

void reportWarnings(const std::string& path, const ParsedHive& parsed) {
    for (const std::string& w : parsed.warnings) report(path + " " + w);
}

// Keeps a damaged file aside as FILE.bad (the caller holds the lock and has checked that
// the file is still the one that was read).
void setAsideDamaged(const std::string& path, const ParsedHive& parsed) {
    std::string bad = path + ".bad";
    if (::rename(path.c_str(), bad.c_str()) == 0) {
        report(path + " is damaged (" + parsed.problem + "): kept as " + bad + ", read as empty");
    } else {
        report(path + " is damaged (" + parsed.problem + ") and could not be kept aside: read as empty");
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
    // A damaged file is set aside only while it is still the version that was read; when
    // another program replaced it meanwhile, that version is read instead.
    constexpr int attempts = 3;
    LoadedHive loaded;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        loaded = LoadedHive{};
        std::string bytes;
        if (readWhole(path, &bytes, &loaded.stamp) != ERROR_SUCCESS) {
            report(path + " cannot be read: read as empty");
            loaded.stamp = stampOf(path);  // reported once, not at every open
            return loaded;
        }
        ParsedHive parsed = parseHive(bytes, rootName);
        if (!parsed.damaged) {
            reportWarnings(path, parsed);
            loaded.hive = std::move(parsed.hive);
            return loaded;
        }
        FileLock lock(path);
        if (stampOf(path) == loaded.stamp) {
            setAsideDamaged(path, parsed);
            loaded.stamp = stampOf(path);
            return loaded;
        }
    }
    return loaded;
}

DWORD saveHiveFile(const std::string& path, std::u16string_view rootName, const std::function<void(Hive&)>& apply,
                   LoadedHive* saved) {
    FileLock lock(path);
    if (lock.error() != ERROR_SUCCESS) return lock.error();

    std::string bytes;
    FileStamp stamp;
    DWORD error = readWhole(path, &bytes, &stamp);
    if (error != ERROR_SUCCESS) return error;  // never replace a hive that could not be read
    ParsedHive parsed = parseHive(bytes, rootName);
    mode_t mode = 0644;
    if (stamp.exists) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    }
    if (parsed.damaged) {
        setAsideDamaged(path, parsed);
        parsed.hive = Hive{};
    } else if (!parsed.warnings.empty()) {
        error = writeAtomically(path + ".bad", bytes, mode);
        if (error != ERROR_SUCCESS) return error;
        report(path + " had lines that did not parse: its old text is kept as " + path + ".bad");
    }

    apply(parsed.hive);
    error = writeAtomically(path, formatHive(parsed.hive, rootName), mode);
    if (error != ERROR_SUCCESS) return error;
    saved->hive = std::move(parsed.hive);
    saved->stamp = stampOf(path);
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
