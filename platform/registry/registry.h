#pragma once
// The platform's registry: keys and typed values under the current-user and local-machine
// roots, each root kept in a hive file on the host in the registry export text format.
//
// The device's HKEY_CURRENT_USER is $XDG_DATA_HOME/orvix/registry.reg unless set by
// platform::setRegistryFile; the desktop's HKEY_LOCAL_MACHINE is $ZUSETUP_REGISTRY, else
// $XDG_CONFIG_HOME/orvix/desktop.reg. Changes are kept in memory and written when a key is
// closed: under a lock (two programs never interleave their saves), into a temporary file
// that is flushed and renamed over the hive, so a crash never leaves half a store.
// Access masks are accepted and not enforced, as on the hand-held.

#include "platform/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Opens an existing key below `key` (a root or an open key); 2 when it does not exist.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens or creates a key (and its parents). Only the non-volatile option is known (else 87).
// `disposition` (optional) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                        REGSAM access, void* security, PHKEY result, DWORD* disposition);
// Reads a value (a null or empty name is the default value). With `data` null only the type
// and size are returned; a buffer smaller than the value gives 234 with the needed size in
// *size and leaves the buffer alone; a missing value gives 2.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// Stores a value with exactly `size` bytes of `data` and the given type.
LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Closes a key; pending changes of its hive are saved now and a failed save is returned
// (the changes then stay pending for the next close).
LSTATUS RegCloseKey(HKEY key);

// The 8-bit forms used on the desktop: names are UTF-8, and string values (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) are handed out as UTF-8 with their sizes in bytes.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

namespace platform {

// The host file that holds a root's hive (for --registry FILE and tests); null restores the
// default. Keys already open keep working on the hive they were opened on.
void setRegistryFile(HKEY root, const char* hostPath);

// Where trouble with a hive file (a damaged file kept aside, a skipped line) is reported
// besides stderr: the program's log once it exists. Null for stderr alone.
void setRegistryReporter(void (*reporter)(const char* line));

}  // namespace platform
