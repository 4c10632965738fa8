#pragma once
// Critical sections, events and waiting, with the platform's semantics.

#include "platform/kernel/wait_results.h"
#include "platform/types.h"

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
