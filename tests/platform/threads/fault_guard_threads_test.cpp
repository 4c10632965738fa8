/*
 * Runs four threads that alternate between a faulting function and a counting one under
 * runGuarded. Each tallies its own correct outcomes, and the totals are compared once all have
 * been joined.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/kernel/fault_guard.h"

namespace {

// Volatile makes each use load the pointer afresh, so the compiler cannot reason from the constant
// address; the test expects the same 32 in ExceptionInformation[1].
int* volatile badPointer = reinterpret_cast<int*>(uintptr_t{32});

__attribute__((no_sanitize("thread"))) DWORD faultWithMarker(void* marker) {
    // Leaves a marker in a register-sized local the compiler must keep, then faults.
    volatile uintptr_t keep = reinterpret_cast<uintptr_t>(marker);
    *badPointer = static_cast<int>(keep);
    return 0;
}

DWORD countTo(void* limit) {
    DWORD n = 0;
    for (uintptr_t i = 0; i < reinterpret_cast<uintptr_t>(limit); ++i) n += 1;
    return n;
}

// Each thread's guard catches its own faults: the others keep running their guarded work.
TEST(FaultGuardThreads, EachThreadCatchesItsOwnFaults) {
    constexpr int threads = 4, rounds = 200;
    // Each worker writes just its own element, so the tallies need no lock.
    std::vector<int> caught(threads, 0), finished(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &caught, &finished] {
            for (int round = 0; round < rounds; ++round) {
                FaultCapture fault{};
                DWORD result = 0;
                // In round 0 threads 0 and 2 fault while 1 and 3 count, and in round 1 the
                // reverse; rounds must stay even for both tallies to reach 100.
                if ((round + t) % 2 == 0) {
                    if (!runGuarded(faultWithMarker, reinterpret_cast<void*>(uintptr_t(t)), nullptr, &fault) &&
                        fault.record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && fault.record.ExceptionInformation[1] == 32) {
                        ++caught[t];
                    }
                } else if (runGuarded(countTo, reinterpret_cast<void*>(uintptr_t{1000}), &result, nullptr) && result == 1000) {
                    ++finished[t];
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(caught[t], rounds / 2);
        EXPECT_EQ(finished[t], rounds / 2);
    }
}

}  // namespace
