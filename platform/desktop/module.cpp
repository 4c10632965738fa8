/*
 * Reads the running program's path from /proc and copies it out under the caller's size limit.
 */
#include "platform/desktop/module.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"

namespace {

// The executable's path as the kernel knows it; empty when it cannot be read.
std::string executablePath() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
        // may be a cut one and is doubled.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

DWORD GetModuleFileNameA(HANDLE module, LPSTR path, DWORD size) {
    if (module != nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::string own = executablePath();
    if (own.empty()) {
        platform::failFromErrno();
        return 0;
    }
    if (size == 0 || path == nullptr) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Strictly less, to leave room for the terminator: a path of 10 characters needs size 11, and
    // size 10 gives 9 characters and returns 10.
    if (own.size() < size) {
        std::memcpy(path, own.c_str(), own.size() + 1);
        return static_cast<DWORD>(own.size());
    }
    std::memcpy(path, own.data(), size - 1);
    path[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
