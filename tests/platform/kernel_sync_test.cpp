/*
 * Drives events, threads and the scaled clock through their Win32-style calls. A zero or short
 * timeout probes the present state, while the 5000 ms ones just bound a hang. Threads report back
 * through an event, an exit code or the int their parameter points to, and the test waits on the
 * thread handle before it reads such a result.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"

namespace {

TEST(KernelEvents, AutoResetReleasesOneWaitAndClears) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // The successful wait above used up the signal, so the event times out again without a
    // ResetEvent.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(KernelEvents, ManualResetStaysSignalledUntilReset) {
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(KernelEvents, WaitOnClosedHandleFails) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
}

DWORD signalAndReturn(LPVOID parameter) {
    SetEvent(static_cast<HANDLE>(parameter));
    return 42;
}

TEST(KernelThreads, ExitCodeIsStillActiveUntilTheThreadReturns) {
    HANDLE started = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, signalAndReturn, started, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(started, 5000), WAIT_OBJECT_0);
    // The event fires before the thread function returns, so the exit code is settled only after
    // this second wait.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
    CloseHandle(started);
}

// Atomic because the test sets it while the other thread is polling it.
std::atomic<bool> releaseStuckThread{false};

DWORD stuckUntilReleased(LPVOID) {
    while (!releaseStuckThread) Sleep(1);
    return 7;
}

TEST(KernelThreads, TerminateAbandonsTheThreadWithTheGivenCode) {
    HANDLE thread = CreateThread(nullptr, 0, stuckUntilReleased, nullptr, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(TerminateThread(thread, 1));
    // A zero timeout is enough: terminating signals the handle and fixes the code at 1, although
    // the function is still looping.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 1u);
    releaseStuckThread = true;  // the abandoned thread's own return must not change the code
    // The loop polls about every millisecond, so this leaves it time to see the flag and return 7.
    Sleep(20);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 1u);
    CloseHandle(thread);
}

DWORD reportPriority(LPVOID parameter) {
    SetThreadPriority(GetCurrentThread(), 2);
    *static_cast<int*>(parameter) = GetThreadPriority(GetCurrentThread());
    return 0;
}

TEST(KernelThreads, PrioritiesAreRecordedPerThread) {
    int seen = 0;
    HANDLE thread = CreateThread(nullptr, 0, reportPriority, &seen, 0, nullptr);
    // Must come before the checks: the thread writes into `seen` on this stack.
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(GetThreadPriority(thread), 2);
    // The test's own thread still reads 3, so the 2 set by the other thread stayed there.
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), 3);
    CloseHandle(thread);
}

TEST(KernelClock, TimeScaleShortensSleepsButNotPlatformTime) {
    platform::setTimeScale(50);
    DWORD before = GetTickCount();
    auto realBefore = std::chrono::steady_clock::now();
    Sleep(1000);
    auto realMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realBefore);
    // Unsigned subtraction gives the right distance even if the tick count wraps in between.
    DWORD elapsed = GetTickCount() - before;
    // Put back before the checks, since the scale would otherwise carry over into later tests.
    platform::setTimeScale(1);
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LT(realMs.count(), 1000);  // 20 ms as planned; anything short of the full second shows the scale
}

}  // namespace
