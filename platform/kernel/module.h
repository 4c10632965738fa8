#pragma once
// Modules: the program file and the system's libraries. A library here is a table of the
// platform's own entry points under their names; "coredll.dll" is always loaded, other
// libraries are installed by the layer that implements them and loaded on request.

#include <vector>

#include "platform/types.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;  // the same handle as HINSTANCE
using FARPROC = void (*)();

// Where the program file lives on the device.
inline constexpr WCHAR PROGRAM_FILE_PATH[] = u"\\Program Files\\Orvix\\Orvix.exe";

// The device path of the program file (module null or the program's own handle) or of a loaded
// library. Copies at most size - 1 characters and a terminating zero; returns the characters
// copied, 0 with ERROR_INSUFFICIENT_BUFFER when the path was cut, 0 with 87 for a bad module.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// The program's own handle for a null name; a library that is loaded now, by name (case is
// ignored); else null with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR name);

// Loads an installed library (again: counted) and returns its handle; null with
// ERROR_MOD_NOT_FOUND when no library of that name is installed.
HMODULE LoadLibraryW(LPCWSTR name);

// Gives back one load; the last one unloads the library. "coredll.dll" stays loaded.
BOOL FreeLibrary(HMODULE module);

// The entry point of that name in a loaded library; null with ERROR_PROC_NOT_FOUND, or 6 for a
// module that is not loaded.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);

namespace platform {

struct LibraryExport {
    const WCHAR* name;
    FARPROC entry;
};

// Makes a library available to LoadLibraryW with these entry points (replacing an earlier
// installation of the name); it starts unloaded.
void installLibrary(const WCHAR* name, std::vector<LibraryExport> exports);

// Takes an installed library away, as on a device that lacks it (loaded handles stop working).
void uninstallLibrary(const WCHAR* name);

}  // namespace platform
