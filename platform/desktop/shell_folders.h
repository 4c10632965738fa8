#pragma once
// The desktop shell's special folders.

#include "platform/kernel/files.h"
#include "platform/types.h"

inline constexpr int CSIDL_PROGRAM_FILES = 38;

// Writes the absolute path of a special folder, without a trailing separator, into `path`,
// which must hold MAX_PATH characters. The only folder known is CSIDL_PROGRAM_FILES:
// $ZUSETUP_PROGRAM_FILES when set, else $XDG_DATA_HOME, else ~/.local/share. Without `create`
// the call fails when the folder does not exist; with it the folder is made. Fails too when
// the path would not fit. `owner` (a window) is not used on this machine.
BOOL SHGetSpecialFolderPathA(HANDLE owner, LPSTR path, int folder, BOOL create);
