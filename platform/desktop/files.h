#pragma once
// Folders and file copies on the desktop. Paths are 8-bit; "\\" and "/" both separate.
// Every call returns TRUE on success, or FALSE with the platform's error in GetLastError.

#include "platform/types.h"

// The separator of this machine's own paths: a path handed to another program of the desktop
// is written with it, since such a program knows no other.
inline constexpr char DESKTOP_PATH_SEPARATOR[] = "/";

// Creates one folder (its parent must exist). 183 when the name exists, 3 when the parent
// does not. The security attributes are not used on this machine.
BOOL CreateDirectoryA(LPCSTR path, void* security);

// Copies a file's contents, permissions and last-write time. With `failIfExists` an existing
// destination is kept and the call fails with 80; otherwise it is replaced. The copy is made
// beside the destination and renamed over it, so the destination holds either its old or its
// new contents, never a part. 2 when the source does not exist, 3 when the destination's
// folder does not, 5 when either is a folder.
BOOL CopyFileA(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists);

// Makes `path` the process's current directory.
BOOL SetCurrentDirectoryA(LPCSTR path);
