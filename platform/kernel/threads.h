#pragma once
// Threads with the platform's handles, exit codes and (recorded) priorities.

#include "platform/types.h"

inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
// The hand-held's priorities run from 0 (highest) to 7; 3 is normal.
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 2;
inline constexpr int THREAD_PRIORITY_NORMAL = 3;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Starts a thread running start(parameter). The stack size and flags are accepted and ignored.
HANDLE CreateThread(void* attributes, DWORD stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, DWORD* threadId);

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// Abandons the thread: its exit code is set and waiters are released; the thread itself is
// left to run until the process ends.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);

// Priorities are recorded per thread and reported back, not enforced.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

HANDLE GetCurrentThread();  // a pseudo handle for the calling thread
DWORD GetCurrentThreadId();

// Kernel-mode access for the calling thread: every address is reachable here anyway, so only
// the flag is kept. Returns the previous setting.
BOOL SetKMode(BOOL kernelMode);
