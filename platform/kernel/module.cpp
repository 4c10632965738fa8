/*
 * Keeps the record of the program and of the installed libraries, and answers the module calls
 * from it. A module handle is the address of a record, and a load count above zero is what makes a
 * library's handle valid. A library is installed with its table of entry points, loaded by name,
 * searched for entry points and freed again; no library file is opened on the way. One lock guards
 * all the records, so each call takes it before looking anything up.
 */
#include "platform/kernel/module.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/wide_text.h"

namespace {

struct Library {
    std::u16string name;
    std::u16string path;
    std::vector<platform::LibraryExport> exports;
    // Zero means installed but not loaded: LoadLibraryW can find the record, but its handle is
    // refused.
    unsigned loads = 0;
    bool permanent = false;  // coredll.dll: loaded for the life of the process
};

struct Modules {
    std::mutex lock;
    // Kept outside `libraries`, so FreeLibrary and GetProcAddressW refuse the program's own
    // handle.
    Library program;
    std::vector<std::unique_ptr<Library>> libraries;  // records never move: their address is the handle
};

// Erases the real signature so that the entry fits the table. Whoever fetches it must cast it back
// to the true type before calling.
FARPROC entry(FARPROC (*f)(HMODULE, LPCWSTR)) { return reinterpret_cast<FARPROC>(f); }

Modules& modules() {
    // The initializer runs once even when several threads arrive together, so the core library is
    // in place before the first lookup.
    static Modules* m = [] {
        auto* made = new Modules;  // outlives every thread
        made->program.name = u"Orvix.exe";
        made->program.path = PROGRAM_FILE_PATH;
        auto core = std::make_unique<Library>();
        core->name = u"coredll.dll";
        core->path = u"\\Windows\\coredll.dll";
        core->exports = {{u"GetProcAddressW", entry(&GetProcAddressW)}};
        core->loads = 1;
        core->permanent = true;
        made->libraries.push_back(std::move(core));
        return made;
    }();
    return *m;
}

HMODULE handleOf(Library* library) { return reinterpret_cast<HMODULE>(library); }

Library* installed(Modules& m, std::u16string_view name) {
    for (auto& library : m.libraries) {
        if (platform::equalNoCase(library->name, name)) return library.get();
    }
    return nullptr;
}

// The record behind a handle that is still loaded, or null.
Library* loaded(Modules& m, HMODULE module) {
    for (auto& library : m.libraries) {
        // The handle is only compared with known addresses and never dereferenced, so a stale or
        // made-up value simply finds nothing.
        if (handleOf(library.get()) == module) return library->loads > 0 ? library.get() : nullptr;
    }
    return nullptr;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    Modules& m = modules();
    std::u16string path;
    {
        std::lock_guard guard(m.lock);
        if (module == nullptr || module == handleOf(&m.program)) {
            path = m.program.path;
        } else if (Library* library = loaded(m, module)) {
            path = library->path;
        }
    }
    if (path.empty() || buffer == nullptr || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One place is kept for the terminating zero, and the check above ensures that size - 1 cannot
    // wrap. The 20 characters of "\Windows\coredll.dll" need a size of 21; with 20, only 19 are
    // copied and the call returns 0.
    DWORD copied = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
    std::copy_n(path.begin(), copied, buffer);
    buffer[copied] = 0;
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return copied;
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    if (name == nullptr) return handleOf(&m.program);
    Library* library = installed(m, name);
    // Finding a library here does not count as a load, so the handle lasts only as long as
    // somebody else's load does.
    if (!library || library->loads == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return handleOf(library);
}

HMODULE LoadLibraryW(LPCWSTR name) {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Library* library = name ? installed(m, name) : nullptr;
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    library->loads += 1;
    return handleOf(library);
}

BOOL FreeLibrary(HMODULE module) {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Library* library = loaded(m, module);
    if (!library) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two loads, the first call leaves 1 and the handle still works; the second leaves 0 and
    // it is refused. The record stays, so loading again yields the same handle.
    if (!library->permanent) library->loads -= 1;
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Library* library = loaded(m, module);
    if (!library) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    for (const platform::LibraryExport& e : library->exports) {
        // Entry names must match exactly, case included, unlike library names.
        if (name && std::u16string_view(e.name) == name) return e.entry;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

namespace platform {

// The export names are stored as pointers, so their text must outlive the installation.
void installLibrary(const WCHAR* name, std::vector<LibraryExport> exports) {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Library* library = installed(m, name);
    if (!library) {
        m.libraries.push_back(std::make_unique<Library>());
        library = m.libraries.back().get();
        library->name = name;
        library->path = u"\\Windows\\" + library->name;
    }
    // A name installed again keeps its record and thus its handle value, but the count of zero
    // disables that handle until the next load.
    library->exports = std::move(exports);
    library->loads = 0;
}

void uninstallLibrary(const WCHAR* name) {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Library* library = installed(m, name);
    if (!library || library->permanent) return;
    // The record stays so that old handles remain distinct; it is simply no longer found.
    library->exports.clear();
    library->loads = 0;
    // With the name gone, a later installation under it creates a new record at another address,
    // so handles from before do not come back to life.
    library->name.clear();
}

}  // namespace platform
