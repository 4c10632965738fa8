#pragma once
// Critical sections, events and waiting, with the platform's semantics.

#include "platform/types.h"

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

struct CRITICAL_SECTION {
    void* impl;  // owned by the platform; zero until InitializeCriticalSection
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);  // recursive, as on the platform
void LeaveCriticalSection(CRITICAL_SECTION* section);

// Events: manual-reset or auto-reset (one waiter is released and the event clears itself).
// The name and the security attributes are accepted and ignored.
HANDLE CreateEventW(void* attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits for an event, a thread or any other waitable object; the time-out is in platform
// milliseconds (INFINITE waits for ever).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
