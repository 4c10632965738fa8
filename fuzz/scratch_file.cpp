/*
 * Turns a fuzz input into a real file: the first write sets up the process's folder, later ones
 * reuse it and overwrite files of the same name.
 */
#include "fuzz/scratch_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/device_fs.h"

namespace fuzz {
namespace {

std::filesystem::path scratchFolder;

void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

const std::filesystem::path& folder() {
    if (scratchFolder.empty()) {
        std::error_code ignored;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
        scratchFolder = base / ("orvix-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratchFolder, ignored);
        platform::setDeviceRoot(scratchFolder.string());
        // Registered after scratchFolder was constructed, so the handler runs before that path is
        // destroyed.
        std::atexit(removeScratchFolder);
    }
    return scratchFolder;
}

}  // namespace

std::string writeScratchFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = (folder() / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    bool written = std::fwrite(data, 1, size, f) == size;
    // Closing flushes buffered bytes, so a full disk may show only here; an empty input still
    // succeeds.
    if (std::fclose(f) != 0 || !written) return "";
    return path;
}

}  // namespace fuzz
