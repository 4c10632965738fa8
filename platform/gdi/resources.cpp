/*
 * Finds the folder of numbered PNG files and builds file names in it, with one lock guarding the
 * shared folder string.
 */
#include "platform/gdi/resources.h"

#include <filesystem>
#include <mutex>

namespace platform {
namespace {

namespace fs = std::filesystem;

// An installed program lives in PREFIX/bin and its resources in PREFIX/share/orvix/resources.
std::string defaultFolder() {
    std::error_code ignored;
    fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    if (!program.empty()) {
        // A program at /opt/x/bin/player gives /opt/x/share/orvix/resources; the folder counts
        // only if it holds 101.png.
        fs::path installed = program.parent_path().parent_path() / "share" / "orvix" / "resources";
        if (fs::is_regular_file(installed / "101.png", ignored)) return installed.string();
    }
    return ORVIX_RESOURCE_DIR;
}

std::mutex folderLock;
// The default is worked out on the first call. Callers hold folderLock while they use the
// reference.
std::string& folder() {
    static std::string f = defaultFolder();
    return f;
}

}  // namespace

void setResourceFolder(const std::string& f) {
    std::lock_guard guard(folderLock);
    folder() = f;
}

std::string resourceFolder() {
    std::lock_guard guard(folderLock);
    return folder();
}

std::string resourceFile(unsigned number) {
    return resourceFolder() + "/" + std::to_string(number) + ".png";
}

}  // namespace platform
