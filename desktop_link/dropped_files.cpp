/*
 * Turns host paths dropped on the window into device masks and appends them to the play list one
 * by one. A path that yields no mask is skipped and not counted, and the rest still go in.
 */
#include "desktop_link/dropped_files.h"

#include <cstdio>
#include <filesystem>

#include "library/build_play_list.h"
#include "platform/kernel/device_fs.h"

std::u16string dropMask(const std::string& hostPath) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(hostPath, error);
    std::u16string device;
    if (error || !std::filesystem::exists(status)) {
        std::fprintf(stderr, "orvix: the dropped %s is gone\n", hostPath.c_str());
        return {};
    }
    if (!platform::devicePathOf(hostPath, &device)) {
        std::fprintf(stderr, "orvix: %s lies outside the device and its cards; it is not added\n", hostPath.c_str());
        return {};
    }
    // A root path already ends in a backslash: "\" becomes "\*.mp3", while "\Music" becomes
    // "\Music\*.mp3".
    if (std::filesystem::is_directory(status)) device += device.back() == u'\\' ? u"*.mp3" : u"\\*.mp3";
    return device;
}

size_t addDroppedPaths(const std::vector<std::string>& hostPaths) {
    size_t taken = 0;
    for (const std::string& path : hostPaths) {
        std::u16string mask = dropMask(path);
        if (mask.empty()) continue;
        appendFileMask(mask.c_str());
        ++taken;
    }
    return taken;
}
