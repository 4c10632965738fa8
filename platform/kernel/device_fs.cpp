/*
 * Translates between device paths and host paths over one shared table holding the root folder,
 * the cards and the network folder. A device path is split into components, a base folder is
 * chosen from the first of them or from the UNC prefix, and the remaining components are walked on
 * the host disk one at a time. Searches set their last component aside as the pattern before doing
 * the same. The table is read and changed under its lock, but the disk is visited after the lock
 * is released, on copies of the folder names.
 */
#include "platform/kernel/device_fs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>

#include "platform/kernel/errors.h"
#include "platform/kernel/wide_text.h"

namespace platform {
namespace {

// The lock covers every other member. It is not recursive, so a function holding it must not call
// deviceRoot or mountedVolumes.
struct Mounts {
    std::mutex lock;
    std::string root;
    std::vector<MountedVolume> cards;
    std::string network;  // empty: no network folder
};

Mounts& mounts() {
    static Mounts* m = new Mounts;  // used by threads that may outlive static destruction
    return *m;
}

// A variable that is set but empty counts as unset. With neither variable usable, the result is
// relative to the working directory.
std::string defaultRoot() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/orvix/device";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/orvix/device";
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool hasWildcard(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

struct SplitPath {
    bool unc = false;
    std::vector<std::u16string> components;
};

// Runs of separators and a trailing one leave no empty components: "\\a//b\\" gives a, b. A path
// starting with two separators is marked UNC, and its host and share stay as components 0 and 1.
SplitPath split(std::u16string_view path) {
    SplitPath out;
    out.unc = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i])) ++i;
        size_t start = i;
        while (i < path.size() && !isSeparator(path[i])) ++i;
        if (i > start) out.components.emplace_back(path.substr(start, i - start));
    }
    return out;
}

// stat follows symbolic links, so a link to a folder counts as one; any failure reads as "not a
// folder".
bool isFolder(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host name of `name` inside `folder`: the exact name when it exists, otherwise the
// case-insensitive match (the first in byte order when several differ only in case).
bool findChild(const std::string& folder, const std::u16string& name, std::string* hostName) {
    std::string exact = toUtf8(name);
    struct stat st;
    if (stat((folder + "/" + exact).c_str(), &st) == 0) {
        *hostName = exact;
        return true;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        if (!equalNoCase(nameFromHost(candidate), name)) continue;
        // readdir promises no order, so the smallest name is kept to make the choice repeatable:
        // "README" beats "Readme" because 'E' sorts before 'e'.
        if (!found || candidate < *hostName) *hostName = candidate;
        found = true;
    }
    closedir(dir);
    return found;
}

// Where a walk starts. For a path through a mount's name firstComponent is 1, as the name stands
// for the host folder and is not looked up on disk.
struct Base {
    std::string folder;
    size_t firstComponent = 0;  // components before this one were consumed by the base
    bool unc = false;
};

// Cards are tried first, then the network folder, then the root, so a mount hides a root folder of
// the same name. The chosen folder is copied out while the lock is held.
DWORD chooseBase(const SplitPath& path, Base* base) {
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    if (m.root.empty()) m.root = defaultRoot();
    if (path.unc) {
        if (m.network.empty()) return ERROR_BAD_NETPATH;
        *base = {m.network, 0, true};
        return 0;
    }
    if (!path.components.empty()) {
        const std::u16string& first = path.components[0];
        for (const MountedVolume& card : m.cards) {
            if (equalNoCase(card.name, first)) {
                *base = {card.hostFolder, 1, false};
                return 0;
            }
        }
        if (!m.network.empty() && equalNoCase(networkFolderName, first)) {
            *base = {m.network, 1, false};
            return 0;
        }
    }
    *base = {m.root, 0, false};
    return 0;
}

// Walks components [base.firstComponent, end) from the base folder. Every one but the last
// must be an existing folder; the last may be missing.
DWORD walk(const SplitPath& path, const Base& base, size_t end, ResolvedPath* out) {
    // In a UNC path, components 0 and 1 are the host and the share, so one missing there is a
    // network path error; anything deeper is an ordinary missing path.
    auto missing = [&](size_t index) -> DWORD {
        return base.unc && index < 2 ? ERROR_BAD_NETPATH : ERROR_PATH_NOT_FOUND;
    };
    if (!isFolder(base.folder)) return missing(0);
    std::string current = base.folder;
    for (size_t i = base.firstComponent; i < end; ++i) {
        const std::u16string& component = path.components[i];
        // Passed on to the host, ".." would climb out of the base folder.
        if (component == u"." || component == u"..") return ERROR_INVALID_NAME;
        std::string hostName;
        bool last = i + 1 == end;
        if (!findChild(current, component, &hostName)) {
            // A missing last component is a success with exists false, so a caller can tell where
            // a new file would go. A UNC host or share gets no such allowance.
            if (!last || (base.unc && i < 2)) return missing(i);
            out->hostPath = current + "/" + toUtf8(component);
            out->exists = false;
            out->isFolder = false;
            return 0;
        }
        current += "/" + hostName;
        if (!last && !isFolder(current)) return ERROR_PATH_NOT_FOUND;
    }
    // With nothing left to walk, as for the root or a mount's name alone, this is the base folder
    // itself.
    out->hostPath = current;
    out->exists = true;
    out->isFolder = isFolder(current);
    return 0;
}

}  // namespace

// An empty folder brings the default root back at the next use.
void setDeviceRoot(std::string hostFolder) {
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    m.root = std::move(hostFolder);
}

std::string deviceRoot() {
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    if (m.root.empty()) m.root = defaultRoot();
    return m.root;
}

DWORD mountCard(std::string_view option) {
    size_t equals = option.find('=');
    // The first '=' divides the option, so the folder may hold more of them: "Card=/a=b" mounts
    // /a=b. "Card", "=/a" and "Card=" are refused.
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == option.size()) {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string name = toUtf16(option.substr(0, equals));
    // Such a name could never be reached: separators are removed by split, and wildcards are
    // refused when a path is resolved.
    if (name.find_first_of(u"\\/*?") != std::u16string::npos) return ERROR_INVALID_PARAMETER;
    std::string folder(option.substr(equals + 1));
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    for (MountedVolume& card : m.cards) {
        // Replacing in place keeps the card's position in the listing and takes over the new
        // spelling of its name.
        if (equalNoCase(card.name, name)) {
            card = {std::move(name), std::move(folder)};
            return 0;
        }
    }
    m.cards.push_back({std::move(name), std::move(folder)});
    return 0;
}

void mountNetwork(std::string hostFolder) {
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    m.network = std::move(hostFolder);
}

void clearMounts() {
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    m.cards.clear();
    m.network.clear();
}

std::vector<MountedVolume> mountedVolumes() {
    Mounts& m = mounts();
    std::lock_guard guard(m.lock);
    std::vector<MountedVolume> all = m.cards;
    if (!m.network.empty()) all.push_back({networkFolderName, m.network});
    return all;
}

namespace {

// `path` below `folder` (both lexically normal): the rest with "\\" separators, "" for the
// folder itself.
bool below(const std::filesystem::path& path, const std::filesystem::path& folder, std::u16string* rest) {
    // Whole components are compared, so "/media/sd" does not contain "/media/sdcard". A folder
    // written with a trailing slash ends in an empty element, which is allowed to stay unmatched.
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    if (f != folder.end() && !(f->empty() && std::next(f) == folder.end())) return false;
    rest->clear();
    for (; p != path.end(); ++p) {
        if (p->empty()) continue;
        *rest += u'\\';
        *rest += nameFromHost(p->string());
    }
    return true;
}

}  // namespace

bool devicePathOf(const std::string& hostPath, std::u16string* devicePath) {
    namespace fs = std::filesystem;
    // The normalising works on the text alone: "." and ".." are folded, but symbolic links are not
    // followed.
    fs::path path = fs::path(hostPath).lexically_normal();
    if (!path.is_absolute()) return false;
    std::u16string rest;
    // Volumes go before the root because a mounted folder may lie inside the root folder; the
    // first one that contains the path wins.
    for (const MountedVolume& volume : mountedVolumes()) {
        if (below(path, fs::path(volume.hostFolder).lexically_normal(), &rest)) {
            *devicePath = u"\\" + volume.name + rest;
            return true;
        }
    }
    if (!below(path, fs::path(deviceRoot()).lexically_normal(), &rest)) return false;
    *devicePath = rest.empty() ? u"\\" : rest;
    return true;
}

DWORD resolveDevicePath(std::u16string_view devicePath, ResolvedPath* resolved) {
    SplitPath path = split(devicePath);
    for (const std::u16string& component : path.components) {
        // Checked before a base is chosen, so a wildcard gives this error even for a UNC path with
        // no network mounted.
        if (hasWildcard(component)) return ERROR_INVALID_NAME;
    }
    Base base;
    if (DWORD error = chooseBase(path, &base)) return error;
    return walk(path, base, path.components.size(), resolved);
}

DWORD resolveSearchPath(std::u16string_view devicePath, SearchTarget* target) {
    SplitPath path = split(devicePath);
    if (path.components.empty()) {
        // "\\" alone names the root, with nothing to match in it.
        target->hostFolder = deviceRoot();
        target->isRoot = true;
        target->pattern.clear();
        return path.unc ? ERROR_BAD_NETPATH : 0;
    }
    // The pattern is removed before the wildcard check, which therefore applies only to the
    // folders above it. "\\Storage Card\\*.txt" leaves one component and the pattern "*.txt".
    target->pattern = path.components.back();
    path.components.pop_back();
    for (const std::u16string& component : path.components) {
        if (hasWildcard(component)) return ERROR_INVALID_NAME;
    }
    Base base;
    if (DWORD error = chooseBase(path, &base)) return error;
    ResolvedPath folder;
    // The base used up every component, as for "\\Storage Card\\*.txt" with that card mounted:
    // there is nothing to walk, but the mounted folder itself may be gone.
    if (path.components.size() == base.firstComponent) {
        if (!isFolder(base.folder)) return base.unc ? ERROR_BAD_NETPATH : ERROR_PATH_NOT_FOUND;
        folder.hostPath = base.folder;
    } else {
        if (DWORD error = walk(path, base, path.components.size(), &folder)) return error;
        // walk accepts a missing last component, but a folder to be listed has to exist.
        if (!folder.exists) return base.unc && path.components.size() <= 2 ? ERROR_BAD_NETPATH : ERROR_PATH_NOT_FOUND;
        if (!folder.isFolder) return ERROR_PATH_NOT_FOUND;
    }
    target->hostFolder = folder.hostPath;
    // A search for "\\Storage Card" itself also lands here with no components left, so the card is
    // matched by name among the root's entries.
    target->isRoot = !base.unc && base.firstComponent == 0 && path.components.empty();
    return 0;
}

}  // namespace platform
