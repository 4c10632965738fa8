#include "platform/desktop/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/command_line.h"
#include "platform/desktop/host_path.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"

extern char** environ;

namespace {

using platform::fail;
using platform::desktop::ProgramPart;

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool hasSeparator(const std::string& name) { return name.find_first_of("\\/") != std::string::npos; }

// The file a bare program name stands for along $PATH; empty when there is none.
std::string searchPath(const std::string& name) {
    const char* list = std::getenv("PATH");
    std::string folders = list != nullptr ? list : "/usr/local/bin:/usr/bin:/bin";
    size_t at = 0;
    for (;;) {
        size_t end = folders.find(':', at);
        std::string folder = folders.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isFile(candidate)) return candidate;
        if (end == std::string::npos) return {};
        at = end + 1;
    }
}

// The host file a reading names; empty when it names none.
std::string programFile(const ProgramPart& reading) {
    if (!hasSeparator(reading.name)) return searchPath(reading.name);
    std::string path = platform::desktop::hostPath(reading.name.c_str());
    return isFile(path) ? path : std::string();
}

bool onlyDefaults(LPCSTR applicationName, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                  const STARTUPINFOA* startup) {
    return applicationName == nullptr && creationFlags == 0 && environment == nullptr &&
           currentDirectory == nullptr && (startup == nullptr || startup->dwFlags == 0);
}

// Executes `path` with `arguments` in a new process; 0 or the host's error number.
int spawn(const std::string& path, const std::vector<std::string>& arguments, bool inheritHandles, pid_t& child) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (!inheritHandles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // A new program starts with no signals blocked, whatever this thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    int error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, void*, void*,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                    STARTUPINFOA* startup, PROCESS_INFORMATION* information) {
    if (!onlyDefaults(applicationName, creationFlags, environment, currentDirectory, startup))
        return fail(ERROR_NOT_SUPPORTED);
    if (commandLine == nullptr) return fail(ERROR_INVALID_PARAMETER);
    std::vector<ProgramPart> readings = platform::desktop::programReadings(commandLine);
    if (readings.empty()) return fail(ERROR_INVALID_PARAMETER);

    const ProgramPart* chosen = nullptr;
    std::string path;
    for (const ProgramPart& reading : readings) {
        path = programFile(reading);
        if (!path.empty()) {
            chosen = &reading;
            break;
        }
    }
    if (chosen == nullptr) {
        // Nothing exists under any reading. A path is still tried, so that what stands in the
        // way (a folder, a missing parent) gives its own error.
        chosen = &readings.front();
        if (!hasSeparator(chosen->name)) return fail(ERROR_FILE_NOT_FOUND);
        path = platform::desktop::hostPath(chosen->name.c_str());
    }

    std::vector<std::string> arguments{chosen->name};
    for (std::string& argument : platform::desktop::splitArguments(chosen->rest)) arguments.push_back(std::move(argument));
    pid_t child = 0;
    if (int error = spawn(path, arguments, inheritHandles != FALSE, child); error != 0)
        return fail(platform::errorFromErrno(error));
    if (information != nullptr) *information = {nullptr, nullptr, static_cast<DWORD>(child), static_cast<DWORD>(child)};
    return TRUE;
}
