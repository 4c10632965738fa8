#include "platform/desktop/shell_folders.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Where program files go on this machine; empty when no home is known either.
fs::path programFilesFolder() {
    std::string chosen = environment("ZUSETUP_PROGRAM_FILES");
    if (chosen.empty()) {
        // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules ask.
        chosen = environment("XDG_DATA_HOME");
        if (chosen.empty() || chosen.front() != '/') {
            std::string home = environment("HOME");
            if (home.empty()) return {};
            chosen = home + "/.local/share";
        }
    }
    std::error_code error;
    fs::path folder = fs::absolute(fs::path(chosen), error).lexically_normal();
    if (error) return {};
    // "/x/" and "/x" name the same folder; the caller appends its own separator.
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

BOOL SHGetSpecialFolderPathA(HANDLE, LPSTR path, int folder, BOOL create) {
    if (path == nullptr || folder != CSIDL_PROGRAM_FILES) return platform::fail(ERROR_INVALID_PARAMETER);
    fs::path found = programFilesFolder();
    if (found.empty()) return platform::fail(ERROR_PATH_NOT_FOUND);
    std::string text = found.string();
    if (text.size() >= MAX_PATH) return platform::fail(ERROR_INSUFFICIENT_BUFFER);
    std::error_code error;
    if (create) fs::create_directories(found, error);
    if (!fs::is_directory(found, error)) return platform::fail(ERROR_PATH_NOT_FOUND);
    std::memcpy(path, text.c_str(), text.size() + 1);
    return TRUE;
}
