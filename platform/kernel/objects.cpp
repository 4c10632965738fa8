/*
 * Keeps the process-wide table that maps HANDLE values to shared kernel objects, with one mutex
 * guarding lookups and changes.
 */
#include "platform/kernel/objects.h"

#include <mutex>
#include <unordered_map>

#include "platform/kernel/errors.h"
#include "platform/kernel/wait_results.h"

namespace platform {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x100;  // small values, multiples of 4, never 0 or -1
};

HandleTable& table() {
    static HandleTable* t = new HandleTable;  // outlives every thread, including abandoned ones
    return *t;
}

}  // namespace

// Objects that do not override wait fail at once here instead of blocking the caller.
DWORD KernelObject::wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE addHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& t = table();
    std::lock_guard guard(t.lock);
    uintptr_t value = t.next;
    // Closed values are not handed out again (0x100, 0x104, 0x108 and so on), so a stale handle
    // misses rather than reaching a newer object.
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> findHandle(HANDLE handle) {
    HandleTable& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    // The returned shared pointer keeps the object alive even if another thread closes the handle
    // meanwhile.
    return it == t.objects.end() ? nullptr : it->second;
}

bool removeHandle(HANDLE handle) {
    // Declared before the guard, so it is destroyed after the unlock; a destructor that used the
    // table would otherwise deadlock.
    std::shared_ptr<KernelObject> released;  // destroyed outside the lock
    HandleTable& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) return false;
    released = std::move(it->second);
    t.objects.erase(it);
    return true;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
    if (!platform::removeHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
