/*
 * Raises real hardware faults inside runGuarded and checks that each comes back as a platform
 * exception record instead of ending the process. Small routines that fault, return a value or
 * start a guard of their own are passed in as callbacks, and the tests read the result and the
 * FaultCapture afterwards. The last test shows the other side: once no guard is active, a fault
 * must still kill the process.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "platform/kernel/fault_guard.h"

namespace {

// Faults the tests raise on purpose. The divisor and the pointer are volatile so that the
// compiler cannot see the fault coming; the sanitizers are told to let the division happen.
volatile int zero = 0;
// Address 16 is expected to be unmapped, and the first test looks for this same number in the
// exception record.
int* volatile badPointer = reinterpret_cast<int*>(uintptr_t{16});

DWORD writeThroughBadPointer(void*) {
    *badPointer = 7;
    return 1;
}

__attribute__((no_sanitize("integer-divide-by-zero"))) DWORD divideByZero(void*) {
    return static_cast<DWORD>(100 / zero);
}

DWORD illegalInstruction(void*) {
    __builtin_trap();
}

DWORD returnsItsParameter(void* parameter) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter)); }

TEST(FaultGuard, WriteThroughABadPointerIsAnAccessViolation) {
    FaultCapture fault{};
    DWORD result = 99;
    // The routine never reaches its return, so result must still hold the 99 it was given.
    ASSERT_FALSE(runGuarded(writeThroughBadPointer, nullptr, &result, &fault));
    EXPECT_EQ(result, 99u);
    const EXCEPTION_RECORD& r = fault.record;
    EXPECT_EQ(r.ExceptionCode, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(r.ExceptionFlags, 0u);
    ASSERT_EQ(r.NumberParameters, 2u);
    EXPECT_EQ(r.ExceptionInformation[0], 1u);  // a write
    EXPECT_EQ(r.ExceptionInformation[1], 16u);
    ASSERT_NE(r.ExceptionAddress, nullptr);
    EXPECT_EQ(fault.context.ContextFlags, CONTEXT_FULL);
    // Pc is a DWORD, so on a 64-bit host only the low 32 bits of the address can be compared.
    EXPECT_EQ(fault.context.Pc, static_cast<DWORD>(reinterpret_cast<uintptr_t>(r.ExceptionAddress)));
    EXPECT_NE(fault.context.Sp, 0u);

    // The thread carries on and guards again.
    EXPECT_TRUE(runGuarded(returnsItsParameter, reinterpret_cast<void*>(uintptr_t{42}), &result, nullptr));
    EXPECT_EQ(result, 42u);
}

TEST(FaultGuard, ArithmeticAndInstructionFaultsGetTheirCodes) {
    struct Case {
        GuardedRoutine routine;
        DWORD code;
    } cases[] = {{divideByZero, EXCEPTION_INT_DIVIDE_BY_ZERO}, {illegalInstruction, EXCEPTION_ILLEGAL_INSTRUCTION}};
    for (const Case& c : cases) {
        FaultCapture fault{};
        EXPECT_FALSE(runGuarded(c.routine, nullptr, nullptr, &fault));
        EXPECT_EQ(fault.record.ExceptionCode, c.code);
        EXPECT_EQ(fault.record.NumberParameters, 0u);
        EXPECT_NE(fault.record.ExceptionAddress, nullptr);
    }
}

struct Nesting {
    BOOL innerReturned;
    DWORD innerCode;
};

DWORD faultInsideAnInnerGuard(void* parameter) {
    auto* n = static_cast<Nesting*>(parameter);
    FaultCapture fault{};
    n->innerReturned = runGuarded(divideByZero, nullptr, nullptr, &fault);
    n->innerCode = fault.record.ExceptionCode;
    return 5;
}

DWORD faultAfterAnInnerGuard(void* parameter) {
    faultInsideAnInnerGuard(parameter);
    return writeThroughBadPointer(nullptr);
}

TEST(FaultGuard, GuardsNestAndTheInnermostCatches) {
    // innerReturned starts as TRUE, so the FALSE checked below can only have been stored by the
    // inner guard's run.
    Nesting n{TRUE, 0};
    DWORD result = 0;
    EXPECT_TRUE(runGuarded(faultInsideAnInnerGuard, &n, &result, nullptr));
    EXPECT_EQ(result, 5u);
    EXPECT_FALSE(n.innerReturned);
    EXPECT_EQ(n.innerCode, EXCEPTION_INT_DIVIDE_BY_ZERO);

    // Once the inner guard is gone, the outer one catches.
    FaultCapture fault{};
    EXPECT_FALSE(runGuarded(faultAfterAnInnerGuard, &n, nullptr, &fault));
    EXPECT_EQ(fault.record.ExceptionCode, EXCEPTION_ACCESS_VIOLATION);
}

volatile bool deeper = true;

// Adding frame[0] after the call keeps the recursion from being turned into a loop, and the
// volatile flag hides from the compiler that it never ends. The parameter only counts the depth.
DWORD recurseForever(void* depth) {
    volatile char frame[256];
    frame[0] = 1;
    if (!deeper) return frame[0];
    return recurseForever(static_cast<char*>(depth) + 1) + frame[0];
}

// A signal handler cannot run on a stack that is used up, so this passes only if the handler has a
// stack of its own.
TEST(FaultGuard, StackOverflowInsideAGuardIsCaught) {
    FaultCapture fault{};
    EXPECT_FALSE(runGuarded(recurseForever, nullptr, nullptr, &fault));
    EXPECT_EQ(fault.record.ExceptionCode, EXCEPTION_ACCESS_VIOLATION);
}

TEST(FaultGuardDeathTest, FaultOutsideAnyGuardEndsTheProcess) {
    // The threadsafe style runs the test program afresh for the child process, so the child does
    // not inherit handlers from earlier tests. That is why the statement makes a guarded call
    // first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            runGuarded(returnsItsParameter, nullptr, nullptr, nullptr);  // handlers are in place
            writeThroughBadPointer(nullptr);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
