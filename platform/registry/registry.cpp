/*
 * Serves the registry calls from two in-memory hives, each backed by a text file. A handle stands
 * for a root and a path, looked up under one process-wide lock that the internal helpers expect
 * their caller to hold. Opening or creating a key first reloads the root's hive if its file has
 * changed; queries and sets use the hive already loaded. A write goes into that hive and onto the
 * root's pending list, which is replayed over a reloaded hive and, when a key is closed, over the
 * hive being saved.
 */
#include "platform/registry/registry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/wide_text.h"
#include "platform/registry/hive.h"
#include "platform/registry/hive_file.h"

using namespace platform::registry;

namespace {

// A change not yet saved: the creation of a key, or a value set in it.
struct Change {
    std::u16string path;
    // When false the entry only creates the key, and value is left empty and unused.
    bool setsValue;
    Value value;
};

struct Root {
    HKEY handle;
    std::u16string name;
    std::string overridePath;
    bool loaded = false;
    // Where current was last read from or saved to. It is compared with hivePath, which can change
    // with the environment.
    std::string loadedPath;
    LoadedHive current;
    // Kept in the order the changes were made, and emptied only by a successful save or by
    // setRegistryFile.
    std::vector<Change> pending;
};

// Holds a path and not a pointer to the key, because refresh and RegCloseKey replace the whole
// hive while handles are open. The root pointer stays good since the roots sit in a fixed array.
struct OpenKey {
    Root* root;
    std::u16string path;
};

struct Registry {
    std::mutex lock;
    Root roots[2] = {{HKEY_CURRENT_USER, u"HKEY_CURRENT_USER", {}}, {HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE", {}}};
    std::map<uintptr_t, OpenKey> open;
    // Counts up in steps of 4 (0x1000, 0x1004), so handles are multiples of 4 and cannot equal the
    // predefined roots, which end in 1 and 2.
    uintptr_t nextHandle = 0x1000;
};

// Built on first use, so a call made while other static objects are being set up still finds it
// ready.
Registry& state() {
    static Registry r;
    return r;
}

// An empty variable counts as unset. The fallback is appended to HOME only, not to the XDG folder;
// with neither set, "/.config" gives "./.config".
std::string homeFolder(const char* xdgVariable, const char* fallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + fallback;
}

// Worked out anew on each call, so a changed environment variable takes effect at the next refresh
// or save. A path given to setRegistryFile wins over all of them.
std::string hivePath(const Root& root) {
    if (!root.overridePath.empty()) return root.overridePath;
    if (root.handle == HKEY_CURRENT_USER) return homeFolder("XDG_DATA_HOME", "/.local/share") + "/orvix/registry.reg";
    if (const char* desktop = std::getenv("ZUSETUP_REGISTRY"); desktop && *desktop) return desktop;
    return homeFolder("XDG_CONFIG_HOME", "/.config") + "/orvix/desktop.reg";
}

Root* rootOf(HKEY handle) {
    for (Root& root : state().roots) {
        if (root.handle == handle) return &root;
    }
    return nullptr;
}

// Replays in list order, so of two sets of one value the later is applied last.
void applyChanges(Hive& hive, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        Key& key = hive.make(change.path);
        if (change.setsValue) Hive::set(key, change.value);
    }
}

// Brings the root's hive up to date with its file (another program may have saved it),
// keeping this program's unsaved changes on top.
void refresh(Root& root) {
    const std::string path = hivePath(root);
    // The path is compared as well as the stamp, since a matching stamp says nothing about a
    // different file.
    if (root.loaded && root.loadedPath == path && stampOf(path) == root.current.stamp) return;
    root.current = loadHiveFile(path, root.name);
    // The freshly loaded hive knows nothing of the unsaved changes; without this step they would
    // vanish from reads until the next save.
    applyChanges(root.current.hive, root.pending);
    root.loaded = true;
    root.loadedPath = path;
}

// The root and path a handle stands for; false for a handle that is not open.
bool resolve(HKEY key, Root** root, std::u16string* path) {
    // The predefined roots are never in the open map, so they are tried first and stand for the
    // empty path.
    if (Root* predefined = rootOf(key)) {
        *root = predefined;
        path->clear();
        return true;
    }
    auto it = state().open.find(reinterpret_cast<uintptr_t>(key));
    if (it == state().open.end()) return false;
    *root = it->second.root;
    *path = it->second.path;
    return true;
}

// Appends the components of `subKey` to `path`; empty components are ignored.
std::u16string joinPath(std::u16string path, LPCWSTR subKey) {
    // A null subKey means the key itself. With path "a", the subkey "\b\\c" gives "a\b\c".
    if (subKey == nullptr) return path;
    std::u16string_view rest(subKey);
    while (!rest.empty()) {
        size_t cut = rest.find(u'\\');
        std::u16string_view part = rest.substr(0, cut);
        if (!part.empty()) {
            if (!path.empty()) path += u'\\';
            path += part;
        }
        if (cut == std::u16string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return path;
}

// The root and full path of `subKey` below an open key, with the root's hive brought up to
// date; false for a handle that is not open.
bool resolveSubKey(HKEY key, LPCWSTR subKey, Root** root, std::u16string* path) {
    // The hive is refreshed before the caller looks the path up, so keys another program has saved
    // are found.
    if (!resolve(key, root, path)) return false;
    *path = joinPath(std::move(*path), subKey);
    refresh(**root);
    return true;
}

HKEY newHandle(Root* root, std::u16string path) {
    Registry& r = state();
    uintptr_t value = r.nextHandle;
    r.nextHandle += 4;
    r.open.emplace(value, OpenKey{root, std::move(path)});
    return reinterpret_cast<HKEY>(value);
}

// Copies a value out with the platform's size rules.
LSTATUS deliver(DWORD valueType, const std::vector<uint8_t>& bytes, DWORD* type, BYTE* data, DWORD* size) {
    // The type is written before the size is checked, so the caller gets it with ERROR_MORE_DATA
    // too.
    if (type) *type = valueType;
    if (size == nullptr) return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(bytes.size());
    if (data != nullptr && *size < needed) {
        *size = needed;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    }
    // An empty value skips the copy, as its vector may have no storage to point at.
    if (data != nullptr && needed > 0) std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Copies the value to *out, so the caller can convert it without touching the hive. A buffer
// without a size is refused here, which deliver relies on.
LSTATUS findValue(HKEY key, std::u16string_view name, DWORD* reserved, BYTE* data, DWORD* size, Value* out) {
    if (reserved != nullptr || (data != nullptr && size == nullptr)) return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    Root* root = nullptr;
    std::u16string path;
    if (!resolve(key, &root, &path)) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    // Only a hive not yet loaded is read here; a loaded one is used as it is, without a look at
    // the file.
    if (!root->loaded) refresh(*root);
    const Key* found = root->current.hive.find(path);
    const Value* value = found ? Hive::findValue(*found, name) : nullptr;
    if (value == nullptr) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    *out = *value;
    return ERROR_SUCCESS;
}

bool isStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Null succeeds with an empty name; false means that the text did not convert.
bool wideFromNarrow(LPCSTR text, std::u16string* out) {
    out->clear();
    return text == nullptr || platform::fromUtf8(text, out);
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(state().lock);
    Root* root = nullptr;
    std::u16string path;
    if (!resolveSubKey(key, subKey, &root, &path)) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    // The empty path is the root itself, which opens even when the hive holds no keys.
    if (!path.empty() && root->current.hive.find(path) == nullptr) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    *result = newHandle(root, std::move(path));
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR, DWORD options, REGSAM, void*,
                        PHKEY result, DWORD* disposition) {
    if (result == nullptr || reserved != 0 || options != REG_OPTION_NON_VOLATILE) {
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    }
    std::lock_guard<std::mutex> guard(state().lock);
    Root* root = nullptr;
    std::u16string path;
    if (!resolveSubKey(key, subKey, &root, &path)) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    bool created = false;
    if (!path.empty()) root->current.hive.make(path, &created);
    // Only a real creation is recorded, so opening an existing key leaves nothing to save on
    // close.
    if (created) root->pending.push_back(Change{path, false, {}});
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = newHandle(root, std::move(path));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
    std::lock_guard<std::mutex> guard(state().lock);
    Value value;
    LSTATUS status = findValue(key, name ? std::u16string_view(name) : std::u16string_view{}, reserved, data, size, &value);
    if (status != ERROR_SUCCESS) return status;
    return deliver(value.type, value.data, type, data, size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    if (reserved != 0 || (data == nullptr && size > 0)) return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(state().lock);
    Root* root = nullptr;
    std::u16string path;
    if (!resolve(key, &root, &path)) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    if (!root->loaded) refresh(*root);
    Value value{name ? std::u16string(name) : std::u16string(), type, std::vector<uint8_t>(data, data + size)};
    // make is used instead of find because a reload may have dropped the key since the handle was
    // opened. The value is stored before the next line moves it away.
    Hive::set(root->current.hive.make(path), value);
    root->pending.push_back(Change{path, true, std::move(value)});
    return ERROR_SUCCESS;
}

// Saves all pending changes of the root, including those made through other handles. The handle is
// gone even if the save fails.
LSTATUS RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> guard(state().lock);
    // Closing a predefined root does nothing, so changes made through it wait until an opened key
    // of that root is closed.
    if (rootOf(key)) return ERROR_SUCCESS;
    Registry& r = state();
    auto it = r.open.find(reinterpret_cast<uintptr_t>(key));
    if (it == r.open.end()) return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    Root& root = *it->second.root;
    r.open.erase(it);
    if (root.pending.empty()) return ERROR_SUCCESS;
    const std::string path = hivePath(root);
    LoadedHive saved;
    // The changes are applied to the hive that saveHiveFile passes in, not to root.current, which
    // is replaced by the saved result only on success.
    DWORD error = saveHiveFile(path, root.name, [&](Hive& hive) { applyChanges(hive, root.pending); }, &saved);
    if (error != ERROR_SUCCESS) return static_cast<LSTATUS>(error);
    root.pending.clear();
    root.current = std::move(saved);
    root.loadedPath = path;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    std::u16string wide;
    if (!wideFromNarrow(subKey, &wide)) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    // The wide call takes the lock itself. It must not be held here, as std::mutex cannot be
    // locked twice by one thread.
    return RegOpenKeyExW(key, subKey ? wide.c_str() : nullptr, options, access, result);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
    std::u16string wide;
    if (!wideFromNarrow(name, &wide)) return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    std::lock_guard<std::mutex> guard(state().lock);
    Value value;
    LSTATUS status = findValue(key, wide, reserved, data, size, &value);
    if (status != ERROR_SUCCESS) return status;
    if (!isStringType(value.type)) return deliver(value.type, value.data, type, data, size);
    // The terminator is converted with the rest, so two ASCII letters stored in 6 bytes come out
    // as 3. An odd last byte is dropped by the division.
    std::u16string units(value.data.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(value.data[2 * i] | (value.data[2 * i + 1] << 8));
    const std::string narrow = platform::toUtf8(units);
    return deliver(value.type, std::vector<uint8_t>(narrow.begin(), narrow.end()), type, data, size);
}

namespace platform {

// Unsaved changes of the root are dropped, not written to either file. Clearing loaded makes the
// next use read the new file.
void setRegistryFile(HKEY root, const char* hostPath) {
    std::lock_guard<std::mutex> guard(state().lock);
    Root* r = rootOf(root);
    if (r == nullptr) return;
    r->overridePath = hostPath ? hostPath : "";
    r->loaded = false;
    r->pending.clear();
    r->current = LoadedHive{};
}

void setRegistryReporter(void (*reporter)(const char* line)) { registry::setReporter(reporter); }

}  // namespace platform
