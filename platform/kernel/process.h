#pragma once
// Starting another program from the device. The programs that run here are the host's: an
// image name without a separator is looked for along $PATH, one with a separator is a device
// path to a host file; an absolute host path ("/usr/bin/...") that no device file answers
// names that host program.

#include "platform/types.h"

// What a started program is known by: its process and first thread (handles, where the caller
// is given any) and their identifiers.
struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Starts `imageName` with `commandLine` as its one argument (none when it is null or empty),
// executed directly, never through a shell, and returns at once. A command line that is a device
// path (it begins with "\\" or "/") reaches the program as the host path of that file, since the
// program sees the host's files. The process and its thread come back as two handles, to be
// closed (nothing can wait on them); the program is collected when it ends whether or not
// anybody still holds them. Fails with 87 without an image name, 2 when the program does not
// exist, 3 when a folder on its device path is missing, 5 when it may not be run. Supported are
// what the callers use: no security attributes, no inherited handles, no creation flags, the
// default environment, directory and start-up record; anything else fails with 50.
BOOL CreateProcessW(LPCWSTR imageName, LPCWSTR commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPWSTR currentDirectory,
                    void* startupInfo, PROCESS_INFORMATION* information);
