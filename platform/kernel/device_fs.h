#pragma once
// The device's file system: a host folder (the device root) with storage cards and the
// network folder mounted into it. Device paths are UTF-16, separated by "\\" or "/", always
// taken from the root, and resolved component by component: an exact name first, then a
// case-insensitive match. A UNC path ("\\\\host\\share\\...") resolves inside the network
// mount. Every later layer that touches files (the file calls, the C run-time file functions,
// the registry and the log) reaches the host through resolveDevicePath.

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// The device root. Until it is set it is $XDG_DATA_HOME/orvix/device (or
// ~/.local/share/orvix/device); the folder is not created here.
void setDeviceRoot(std::string hostFolder);
std::string deviceRoot();

// Mounts a host folder as a storage card from an option "NAME=DIR" ("Storage Card=/media/sd").
// Returns 0, or ERROR_INVALID_PARAMETER when the name or folder is missing or the name holds a
// separator. Mounting a name again replaces the folder.
DWORD mountCard(std::string_view option);

// Mounts a host folder as the root folder "NETWORK", under which UNC paths resolve.
void mountNetwork(std::string hostFolder);

// Removes every card and the network folder.
void clearMounts();

inline constexpr char16_t networkFolderName[] = u"NETWORK";

struct MountedVolume {
    std::u16string name;
    std::string hostFolder;
};

// The mounted volumes as the root lists them (cards, then the network folder).
std::vector<MountedVolume> mountedVolumes();

struct ResolvedPath {
    std::string hostPath;   // the host object; for a missing last component, where it would be
    bool exists = false;    // the last component exists
    bool isFolder = false;  // ... and is a folder
};

// Device path -> host path. Returns 0 (also when only the last component is missing: see
// `exists`), ERROR_PATH_NOT_FOUND when a folder on the way is missing or not a folder,
// ERROR_BAD_NETPATH for a UNC path without the network mount or with an unknown host or
// share, ERROR_INVALID_NAME for a "." or ".." component or a wildcard outside a search.
DWORD resolveDevicePath(std::u16string_view devicePath, ResolvedPath* resolved);

// Host path -> device path: the path inside a mounted card or the network folder, else inside
// the root, with "\\" separators. False for a path outside all of them (or not absolute).
bool devicePathOf(const std::string& hostPath, std::u16string* devicePath);

struct SearchTarget {
    std::string hostFolder;   // the folder to list
    bool isRoot = false;      // the device root: mounted volumes are listed too
    std::u16string pattern;   // the last component, wildcards and all
};

// Splits a search path into the folder to list (which must exist) and the pattern in the
// last component. Errors as for resolveDevicePath.
DWORD resolveSearchPath(std::u16string_view devicePath, SearchTarget* target);

}  // namespace platform
