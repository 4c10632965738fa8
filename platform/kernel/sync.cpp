/*
 * Implements lock sections, events and the general wait on top of the C++ standard library. A
 * critical section is a heap-allocated recursive mutex that must be initialised before it is
 * entered and exists until it is deleted. Events live in the handle table, and each keeps its flag
 * under its own mutex. WaitForSingleObject only looks up the handle and leaves the blocking to
 * that object's own wait().
 */
#include "platform/kernel/sync.h"

#include <condition_variable>
#include <mutex>

#include "platform/kernel/errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/time.h"

namespace {

struct Event : platform::KernelObject {
    std::mutex lock;
    std::condition_variable changed;
    bool manualReset;
    bool signalled;

    Event(bool manual, bool initial) : manualReset(manual), signalled(initial) {}

    DWORD wait(DWORD milliseconds) override {
        std::unique_lock guard(lock);
        // The flag is the wait condition, so spurious wake-ups go back to sleep and an event that
        // is already signalled returns at once, even with a time-out of 0.
        auto ready = [this] { return signalled; };
        if (milliseconds == INFINITE) {
            changed.wait(guard, ready);
        } else if (!changed.wait_until(guard, platform::realDeadline(milliseconds), ready)) {
            return WAIT_TIMEOUT;
        }
        // The waiter clears an auto-reset event while still holding the lock, so one signal cannot
        // release two waiters. Two sets before a wait also release only one, since the flag does
        // not count.
        if (!manualReset) signalled = false;
        return WAIT_OBJECT_0;
    }

    // Wakes after letting go of the lock, so that a waiter woken on another thread (or in
    // place of this one on a single core) does not at once block on the lock still held.
    void set() {
        {
            std::lock_guard guard(lock);
            signalled = true;
        }
        if (manualReset) {
            changed.notify_all();
        } else {
            // One waiter is enough here: the first to run clears the flag, and others would find
            // it false.
            changed.notify_one();
        }
    }

    void reset() {
        std::lock_guard guard(lock);
        signalled = false;
    }
};

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) { section->impl = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    delete static_cast<std::recursive_mutex*>(section->impl);
    // After this the section needs InitializeCriticalSection again before it can be entered.
    section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->impl)->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, LPCWSTR) {
    return platform::addHandle(std::make_shared<Event>(manualReset != 0, initialState != 0));
}

BOOL SetEvent(HANDLE event) {
    auto e = platform::findHandleAs<Event>(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto e = platform::findHandleAs<Event>(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = platform::findHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->wait(milliseconds);
}
