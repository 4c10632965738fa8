#pragma once
// The stand-in for the platform's structured exception handling: a guard runs a routine and,
// when the routine's thread faults (bad memory access, integer division by zero, illegal
// instruction), returns to the guard with the exception record and the processor context
// instead of ending the process. Guards nest per thread; a fault outside any guard ends the
// process as it would without them.

#include "platform/types.h"

using ULONG_PTR = uintptr_t;

inline constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
inline constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
inline constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
inline constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
inline constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
inline constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
inline constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;
inline constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
inline constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
inline constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
inline constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
inline constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
inline constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;

inline constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;
inline constexpr DWORD CONTEXT_FULL = 0x43;  // control and integer registers

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;  // 0: a hardware fault
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress;  // the faulting instruction
    DWORD NumberParameters;
    // Access violations: [0] 1 for a write, 0 for a read; [1] the address accessed.
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// The hand-held's register context. On this machine the host's general registers fill the
// slots (low 32 bits each): on x86-64 rax, rbx, rcx, rdx, rsi, rdi, rbp, r8..r13 in R0..R12,
// r14 in Lr, rsp, rip and eflags in Sp, Pc and Psr; on AArch64 x0..x12, sp, x30, pc, pstate.
struct CONTEXT {
    DWORD ContextFlags;
    DWORD R0, R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12;
    DWORD Sp, Lr, Pc, Psr;
};
static_assert(sizeof(CONTEXT) == 72, "the context is 72 bytes");

struct FaultCapture {
    EXCEPTION_RECORD record;
    CONTEXT context;
};

// A handler's tally: how often it caught a fault, and the last fault's code, flags and address.
struct ExceptionCount {
    uint32_t count;
    DWORD code;
    DWORD flags;
    void* address;
};

using GuardedRoutine = DWORD (*)(void* parameter);

// Runs routine(parameter) on the calling thread under a guard. Returns TRUE with *result
// (optional) set to the routine's result, or FALSE when the routine faulted: *fault
// (optional) then holds the exception and the context, the routine's remaining work is
// abandoned (objects on its stack are not destroyed) and this thread carries on here.
BOOL runGuarded(GuardedRoutine routine, void* parameter, DWORD* result, FaultCapture* fault);
