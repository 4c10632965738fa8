/*
 * Starts a program from one command line. The line is read in every way its name could end, the
 * first reading that names a file is chosen, and the rest of that reading is split into arguments
 * for the spawn. Unsupported options are refused before the line is looked at.
 */
#include "platform/desktop/process.h"

#include <string>
#include <vector>

#include "platform/desktop/command_line.h"
#include "platform/desktop/host_path.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/host_process.h"

namespace {

using platform::fail;
using platform::desktop::ProgramPart;

bool hasSeparator(const std::string& name) { return name.find_first_of("\\/") != std::string::npos; }

// The host file a reading names; empty when it names none.
std::string programFile(const ProgramPart& reading) {
    // A bare name goes to the path search, while a name with either separator is taken as a path
    // as it stands.
    if (!hasSeparator(reading.name)) return platform::findOnPath(reading.name);
    std::string path = platform::desktop::hostPath(reading.name.c_str());
    return platform::isHostFile(path) ? path : std::string();
}

bool onlyDefaults(LPCSTR applicationName, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                  const STARTUPINFOA* startup) {
    return applicationName == nullptr && creationFlags == 0 && environment == nullptr &&
           currentDirectory == nullptr && (startup == nullptr || startup->dwFlags == 0);
}

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, void*, void*,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                    STARTUPINFOA* startup, PROCESS_INFORMATION* information) {
    if (!onlyDefaults(applicationName, creationFlags, environment, currentDirectory, startup))
        return fail(ERROR_NOT_SUPPORTED);
    if (commandLine == nullptr) return fail(ERROR_INVALID_PARAMETER);
    // Each reading's `rest` is a view into commandLine, so the line must stay unchanged until the
    // arguments are split.
    std::vector<ProgramPart> readings = platform::desktop::programReadings(commandLine);
    if (readings.empty()) return fail(ERROR_INVALID_PARAMETER);

    const ProgramPart* chosen = nullptr;
    std::string path;
    // Shorter names come first: for "a b c" with no file "a" but a file "a b", the program is "a
    // b" and its one argument is "c".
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

    // The first argument is the name as written, not the path that was found for it.
    std::vector<std::string> arguments{chosen->name};
    for (std::string& argument : platform::desktop::splitArguments(chosen->rest)) arguments.push_back(std::move(argument));
    pid_t child = 0;
    // The spawn returns its errno value directly, so the global errno is not consulted.
    if (int error = platform::spawnHostProgram(path, arguments, inheritHandles != FALSE, &child); error != 0)
        return fail(platform::errorFromErrno(error));
    // The process and its main thread share one number here, the child's pid.
    if (information != nullptr) *information = {nullptr, nullptr, static_cast<DWORD>(child), static_cast<DWORD>(child)};
    return TRUE;
}
