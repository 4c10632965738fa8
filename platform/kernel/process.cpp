#include "platform/kernel/process.h"

#include <sys/wait.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/host_process.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/wide_text.h"

namespace {

using platform::fail;

// Stands behind the process and thread handles of a started program; nothing waits on it.
struct ProgramObject : platform::KernelObject {};

bool isDevicePath(std::u16string_view text) { return !text.empty() && (text[0] == u'\\' || text[0] == u'/'); }

// The host file of the image name: 0, or the platform error.
DWORD programFile(std::u16string_view imageName, std::string* path) {
    if (imageName.find_first_of(u"\\/") == std::u16string_view::npos) {
        *path = platform::findOnPath(platform::toUtf8(imageName));
        return path->empty() ? ERROR_FILE_NOT_FOUND : 0;
    }
    platform::ResolvedPath resolved;
    DWORD error = platform::resolveDevicePath(imageName, &resolved);
    if (error == 0 && resolved.exists && !resolved.isFolder) {
        *path = resolved.hostPath;
        return 0;
    }
    // A program named by its absolute host path, as a person writes one into the settings
    // ("/usr/bin/mousepad"), when the device has no file of that name.
    if (imageName.front() == u'/') {
        std::string host = platform::toUtf8(imageName);
        if (platform::isHostFile(host)) {
            *path = host;
            return 0;
        }
    }
    return error != 0 ? error : ERROR_FILE_NOT_FOUND;
}

std::string argumentFor(std::u16string_view commandLine) {
    platform::ResolvedPath resolved;
    if (isDevicePath(commandLine) && platform::resolveDevicePath(commandLine, &resolved) == 0) return resolved.hostPath;
    return platform::toUtf8(commandLine);
}

// Collects the program when it ends, so that no finished program lingers in the process table.
void collectWhenEnded(pid_t child) {
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

BOOL CreateProcessW(LPCWSTR imageName, LPCWSTR commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPWSTR currentDirectory,
                    void* startupInfo, PROCESS_INFORMATION* information) {
    if (processAttributes || threadAttributes || inheritHandles || creationFlags || environment || currentDirectory ||
        startupInfo) {
        return fail(ERROR_NOT_SUPPORTED);
    }
    if (!imageName || !imageName[0]) return fail(ERROR_INVALID_PARAMETER);
    std::u16string_view image(imageName);
    std::string path;
    if (DWORD error = programFile(image, &path)) return fail(error);

    std::vector<std::string> arguments{platform::toUtf8(image)};
    if (commandLine && commandLine[0]) arguments.push_back(argumentFor(commandLine));
    pid_t child = 0;
    if (int error = platform::spawnHostProgram(path, arguments, false, &child); error != 0) {
        return fail(platform::errorFromErrno(error));
    }
    collectWhenEnded(child);
    if (information) {
        auto program = std::make_shared<ProgramObject>();
        *information = {platform::addHandle(program), platform::addHandle(program), static_cast<DWORD>(child),
                        static_cast<DWORD>(child)};
    }
    return TRUE;
}
