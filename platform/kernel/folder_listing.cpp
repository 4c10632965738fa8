/*
 * Lists a host folder as platform entries. listFolder reads the names, describe fills in
 * attributes, size and times from stat, and in the device root the mounted volumes are added
 * before everything is sorted together.
 */
#include "platform/kernel/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/kernel/device_fs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_errors.h"
#include "platform/kernel/regular_file.h"
#include "platform/kernel/wide_text.h"

namespace platform {
namespace {

FILETIME fileTime(const timespec& t) {
    // 100-nanosecond steps since 1601-01-01, the platform's epoch.
    constexpr int64_t secondsFrom1601To1970 = 11644473600LL;
    // The start of 1970 gives 11644473600 * 10000000 = 116444736000000000 ticks, and 250
    // nanoseconds add 2. Times before 1601 are clamped to 0, as the result is unsigned.
    int64_t ticks = (static_cast<int64_t>(t.tv_sec) + secondsFrom1601To1970) * 10000000LL + t.tv_nsec / 100;
    if (ticks < 0) ticks = 0;
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

bool describe(const std::string& hostPath, std::u16string name, FolderEntry* entry) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return false;  // a dangling link, or gone meanwhile
    entry->name = std::move(name);
    bool folder = S_ISDIR(st.st_mode);
    DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!entry->name.empty() && entry->name[0] == u'.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (hostReadOnly(hostPath, st.st_mode)) attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is used only when no other attribute applies.
    entry->attributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    entry->size = folder ? 0 : static_cast<uint64_t>(st.st_size);
    // st_ctim is the host's last status change, so this time moves when, say, the file's
    // permissions change.
    entry->created = fileTime(st.st_ctim);
    entry->accessed = fileTime(st.st_atim);
    entry->written = fileTime(st.st_mtim);
    return true;
}

bool platformOrder(const FolderEntry& a, const FolderEntry& b) {
    int c = compareNoCase(a.name, b.name);
    // Names that differ only in case compare equal above; the exact comparison gives them a fixed
    // order, whatever order readdir returned.
    return c != 0 ? c < 0 : a.name < b.name;
}

}  // namespace

DWORD listFolder(const std::string& hostFolder, bool isRoot, std::vector<FolderEntry>* entries) {
    entries->clear();
    DIR* dir = opendir(hostFolder.c_str());
    if (!dir) {
        DWORD error = errorFromErrno(errno);
        // A missing file, when the thing opened is the folder itself, means the path is wrong.
        return error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
    }
    std::vector<MountedVolume> volumes = isRoot ? mountedVolumes() : std::vector<MountedVolume>{};
    auto hiddenByVolume = [&](const std::u16string& name) {
        return std::any_of(volumes.begin(), volumes.end(),
                           [&](const MountedVolume& v) { return equalNoCase(v.name, name); });
    };
    while (dirent* d = readdir(dir)) {
        std::string hostName = d->d_name;
        if (hostName == "." || hostName == "..") continue;
        std::u16string name = nameFromHost(hostName);
        // At most 259 code units pass, which leaves room for the terminator in the 260 of
        // cFileName.
        if (name.size() >= MAX_PATH || hiddenByVolume(name)) continue;
        FolderEntry entry;
        if (describe(hostFolder + "/" + hostName, std::move(name), &entry)) entries->push_back(std::move(entry));
    }
    closedir(dir);
    for (const MountedVolume& volume : volumes) {
        FolderEntry entry;
        if (!describe(volume.hostFolder, volume.name, &entry)) continue;  // a card that is not there
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        entry.attributes |= FILE_ATTRIBUTE_TEMPORARY;
        entries->push_back(std::move(entry));
    }
    std::sort(entries->begin(), entries->end(), platformOrder);
    return 0;
}

}  // namespace platform
