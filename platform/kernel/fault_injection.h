#pragma once
// Test seam for failures the real machine rarely gives: a storage card that answers a read
// with a drive error, a full disk, an allocation the system refuses, a network mount that
// stops answering.
//
// The kernel asks injectedFault() at each point below before it does the real work. The
// function is defined only in the test library orvix_fault_injection; in the program it is
// absent (a weak reference that resolves to null) and nothing is ever injected.

#include "platform/types.h"

namespace platform::fault {

enum class Point : int {
    read,      // ReadFile
    write,     // WriteFile
    seek,      // SetFilePointer
    allocate,  // VirtualAlloc, LocalAlloc
    map,       // CreateFileMappingW, MapViewOfFile
    open,      // CreateFileW, just before the host opens the file
    count
};

// The platform error the call at this point must fail with, or 0 to go ahead.
DWORD injectedFault(Point point) __attribute__((weak));

// A free-memory figure to report instead of the machine's, or 0 for the real one.
DWORD injectedAvailableMemory() __attribute__((weak));

inline DWORD check(Point point) { return injectedFault ? injectedFault(point) : 0; }
inline DWORD availableMemoryOverride() { return injectedAvailableMemory ? injectedAvailableMemory() : 0; }

// Test control (orvix_fault_injection only). Each schedule lets `skip` calls through, then
// fails the next `count` calls with `error`; a new schedule replaces the old one.
void failCalls(Point point, DWORD error, unsigned count, unsigned skip = 0);
void setAvailableMemory(DWORD bytes);  // 0 reports the machine's figure again
void clearAll();
unsigned injectedSoFar(Point point);  // failures handed out since the last clearAll

// The next `count` calls at `point` hang, as on a network mount that stopped answering, until
// releaseHeldCalls(); then each fails with `error`. heldNow() counts the calls hanging now.
// clearAll() releases them too.
void holdCalls(Point point, DWORD error, unsigned count = 1);
void releaseHeldCalls();
unsigned heldNow(Point point);

}  // namespace platform::fault
