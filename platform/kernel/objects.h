#pragma once
// Kernel objects behind HANDLE values (events, threads, files, mutexes, sections).
// Used inside platform/ only: callers above it see nothing but HANDLE.

#include <memory>

#include "platform/types.h"

namespace platform {

struct KernelObject {
    virtual ~KernelObject() = default;
    // Waits until the object is signalled; returns WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
    virtual DWORD wait(DWORD milliseconds);
};

// Enters an object into the handle table and returns its new handle.
HANDLE addHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null when the handle is not open.
std::shared_ptr<KernelObject> findHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> findHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(findHandle(handle));
}

// Removes a handle from the table; false when it was not open.
bool removeHandle(HANDLE handle);

}  // namespace platform

BOOL CloseHandle(HANDLE handle);
