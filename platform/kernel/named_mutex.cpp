#include "platform/kernel/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/wide_text.h"

namespace {

struct NamedMutex : platform::KernelObject {
    std::string lockPath;
    int fd = -1;  // open and locked while this process holds the name

    ~NamedMutex() override {
        if (fd >= 0) ::close(fd);  // closing the last descriptor gives the lock up
    }
};

struct Names {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<NamedMutex>> held;  // by lock file path
};

Names& names() {
    static Names* n = new Names;  // outlives every thread
    return *n;
}

// Why `path` is not a folder we may trust with our locks (a real folder of ours that nobody
// else can write into), made when missing; empty when it is one.
std::string distrust(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    if (info.st_uid != ::getuid()) return "another user's";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "others may write into it";
    return {};
}

std::string runtimeFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/' ? std::string(runtime) + "/orvix" : "/tmp/orvix-" + std::to_string(::getuid());
}

// The lock file's name: the mutex name with anything but letters, digits, "-" and "_" replaced.
std::string lockFileName(std::u16string_view name) {
    std::string file = "mutex-";
    for (char c : platform::toUtf8(name)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        file += plain ? c : '_';
    }
    return file + ".lock";
}

}  // namespace

namespace platform {

std::string deviceFolderName(const std::string& hostRoot) {
    std::error_code failed;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(hostRoot, failed);
    std::string path = failed ? hostRoot : canonical.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // 64-bit FNV-1a: short, stable from run to run and from build to build.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "device-%016" PRIx64, hash);
    return name;
}

std::string runtimeFolder() {
    const std::string base = runtimeFolderPath();
    const std::string folder = base + "/" + deviceFolderName(deviceRoot());
    return distrust(base).empty() && distrust(folder).empty() ? folder : std::string();
}

std::string runtimeFolderProblem() {
    const std::string folder = runtimeFolderPath();
    const std::string why = distrust(folder);
    if (why.empty()) return why;
    return "the runtime folder \"" + folder + "\" cannot be used (" + why + "); XDG_RUNTIME_DIR chooses another";
}

std::vector<std::string> heldMutexLocks() {
    Names& n = names();
    std::lock_guard guard(n.lock);
    std::vector<std::string> paths;
    for (auto& [name, weak] : n.held) {
        if (auto holder = weak.lock()) paths.push_back(holder->lockPath);
    }
    return paths;
}

}  // namespace platform

HANDLE CreateMutexW(void*, BOOL, LPCWSTR name) {
    if (name == nullptr || name[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string folder = platform::runtimeFolder();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The lock file's path is the name within this device.
    std::string key = folder + "/" + lockFileName(name);
    Names& n = names();
    std::lock_guard guard(n.lock);
    if (auto holder = n.held[key].lock()) {
        HANDLE handle = platform::addHandle(holder);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    auto mutex = std::make_shared<NamedMutex>();
    mutex->lockPath = key;
    int fd = ::open(mutex->lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        platform::failFromErrno();
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) {
            SetLastError(platform::errorFromErrno(error));
            return nullptr;
        }
        // Another process holds the name: a handle all the same, as the platform gives one.
        HANDLE handle = platform::addHandle(mutex);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    mutex->fd = fd;
    n.held[key] = mutex;
    HANDLE handle = platform::addHandle(mutex);
    SetLastError(ERROR_SUCCESS);
    return handle;
}
