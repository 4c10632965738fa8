/*
 * Runs detached host threads behind platform handles. CreateThread shares one Thread object
 * between the handle table and the running thread, which publishes its id and object through
 * thread-local variables so that calls about "the current thread" need no handle lookup. The exit
 * code doubles as the running flag: waiters sleep until finish() replaces STILL_ACTIVE, either
 * when the start routine returns or when TerminateThread is called.
 */
#include "platform/kernel/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"

namespace {

const HANDLE currentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

std::atomic<DWORD> nextThreadId{0x1000};
thread_local DWORD threadId = 0;
// Used by threads that CreateThread did not start; the others keep their priority in their Thread
// object, where other threads can reach it through a handle.
thread_local int threadPriority = 3;  // the platform's normal priority
thread_local BOOL threadKernelMode = FALSE;

struct Thread : platform::KernelObject {
    std::mutex lock;
    std::condition_variable ended;
    DWORD exitCode = STILL_ACTIVE;
    std::atomic<int> priority{3};
    DWORD id = 0;

    DWORD wait(DWORD milliseconds) override {
        std::unique_lock guard(lock);
        auto done = [this] { return exitCode != STILL_ACTIVE; };
        if (milliseconds == INFINITE) {
            ended.wait(guard, done);
        } else if (!ended.wait_until(guard, platform::realDeadline(milliseconds), done)) {
            return WAIT_TIMEOUT;
        }
        return WAIT_OBJECT_0;
    }

    // The first end wins: a terminated thread keeps the code TerminateThread gave it.
    void finish(DWORD code) {
        // After TerminateThread with code 7, a start routine that later returns 0 finds 7 here and
        // changes nothing.
        std::lock_guard guard(lock);
        if (exitCode != STILL_ACTIVE) return;
        exitCode = code;
        ended.notify_all();
    }
};

thread_local Thread* currentThreadObject = nullptr;

}  // namespace

DWORD GetCurrentThreadId() {
    // Threads not started by CreateThread get an id on first request. Ids are drawn from one
    // counter in steps of 4 (0x1000, 0x1004, ...), so 0 can mean "none yet".
    if (threadId == 0) threadId = nextThreadId.fetch_add(4);
    return threadId;
}

HANDLE GetCurrentThread() { return currentThreadPseudoHandle; }

BOOL SetKMode(BOOL kernelMode) {
    BOOL previous = threadKernelMode;
    threadKernelMode = kernelMode ? TRUE : FALSE;
    return previous;
}

HANDLE CreateThread(void*, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD, DWORD* id) {
    auto thread = std::make_shared<Thread>();
    thread->id = nextThreadId.fetch_add(4);
    // Written before the host thread starts, so the new thread can already rely on the stored id.
    if (id) *id = thread->id;
    HANDLE handle = platform::addHandle(thread);
    try {
        std::thread([thread, start, parameter] {
            // Taking over the id allocated by the creator makes GetCurrentThreadId inside the
            // thread agree with the value CreateThread handed out.
            threadId = thread->id;
            // A plain pointer is enough, because the lambda's shared pointer keeps the object
            // alive while start runs, even if the handle is closed first.
            currentThreadObject = thread.get();
            DWORD code = start(parameter);
            thread->finish(code);
        }).detach();
    } catch (const std::system_error&) {
        // The host could not start a thread, so nothing will ever finish this object; its handle
        // is withdrawn before the failure is reported.
        platform::removeHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handle;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    auto thread = platform::findHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // finish() writes the code under the same lock. A thread that has not ended reports
    // STILL_ACTIVE.
    std::lock_guard guard(thread->lock);
    *exitCode = thread->exitCode;
    return TRUE;
}

BOOL TerminateThread(HANDLE handle, DWORD exitCode) {
    auto thread = platform::findHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->finish(exitCode);
    return TRUE;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    // The pseudo handle is compared first because it is a fixed value, not an entry made by
    // addHandle.
    if (handle == currentThreadPseudoHandle) {
        threadPriority = priority;
        if (currentThreadObject) currentThreadObject->priority = priority;
        return TRUE;
    }
    auto thread = platform::findHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    if (handle == currentThreadPseudoHandle) {
        return currentThreadObject ? currentThreadObject->priority.load() : threadPriority;
    }
    auto thread = platform::findHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->priority;
}
