#pragma once
// Starting another program on the desktop.

#include "platform/kernel/process.h"
#include "platform/types.h"

// The start-up record. Only its defaults (every field but the size zero) are known here: the
// new program gets this console's standard handles.
struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize;
    DWORD dwXCountChars, dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};

// Starts the program that `commandLine` names and returns at once, without waiting for it.
// Only its identifiers come back: no handles are made, since nothing on this side waits for
// another program (hProcess and hThread stay null).
// The name is read the platform's way (see programReadings): an unquoted name with blanks is
// tried word by word, and a name without a separator is looked for along $PATH. The program
// is executed directly, never through a shell, with the arguments that splitArguments reads
// from the rest of the line; its first argument is the name as written. It inherits the
// environment and the current directory, and, with `inheritHandles` false, no open files but
// the standard three. Fails with 2 when the program does not exist, 5 when it may not be run,
// 87 for an empty line. Supported are what the callers use: no application name, no creation
// flags, the default environment, directory and start-up record; anything else fails with 50.
// The security attributes are not used on this machine.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, void* processAttributes,
                    void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, STARTUPINFOA* startup,
                    PROCESS_INFORMATION* information);
