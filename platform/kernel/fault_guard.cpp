/*
 * Runs a routine so that a processor fault in it comes back as a FALSE result with a record of the
 * fault. runGuarded links a frame holding a jump point into a per-thread list and calls the
 * routine. On a fault the signal handler fills the frame's capture, unlinks the frame and jumps
 * back into runGuarded. The handlers are installed once for the whole process, while the frame
 * list and the signal stack belong to each thread. Signals that no guard should take go to the
 * handler that was there before.
 */
#include "platform/kernel/fault_guard.h"

#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

namespace {

constexpr int guardedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t alternateStackBytes = 64 * 1024;

// Lives on the stack of runGuarded, so it must be unlinked before that function returns. `capture`
// is never null.
struct GuardFrame {
    sigjmp_buf jump;
    GuardFrame* outer;
    FaultCapture* capture;
};

// The innermost guard of this thread, or null outside any guard. A fault is delivered to the
// thread that caused it, so the handler finds the right list here.
thread_local GuardFrame* innermost = nullptr;
// The handlers replaced by installHandlers, indexed by signal number; passOn reads them.
struct sigaction previous[NSIG];

// Each guarded thread gets a signal stack of its own, so that a stack overflow inside a guard
// is caught too.
struct AlternateStack {
    void* memory = nullptr;
    ~AlternateStack() {
        if (memory == nullptr) return;
        stack_t off{};
        // The stack is switched off before its memory is freed, or a later signal would run on
        // freed memory.
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory);
    }
    void ensure() {
        stack_t current{};
        // A signal stack that something else has set for this thread is left in use; `memory` then
        // stays null and the destructor does nothing.
        if (memory != nullptr || sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
        memory = std::malloc(alternateStackBytes);
        // Without a signal stack guards still work, except for a stack overflow, where the handler
        // has no room to run.
        if (memory == nullptr) return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = alternateStackBytes;
        if (sigaltstack(&stack, nullptr) != 0) {
            std::free(memory);
            memory = nullptr;
        }
    }
};
thread_local AlternateStack alternateStack;

// Codes without a case of their own get the general one for their signal: an invalid
// floating-point operation comes from the inner default, and every SIGSEGV from the outer one.
DWORD exceptionCode(int signal, int code) {
    switch (signal) {
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGILL: return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGBUS:
        if (code == BUS_ADRALN) return EXCEPTION_DATATYPE_MISALIGNMENT;
        if (code == BUS_ADRERR) return EXCEPTION_IN_PAGE_ERROR;
        return EXCEPTION_ACCESS_VIOLATION;
    default: return EXCEPTION_ACCESS_VIOLATION;
    }
}

DWORD low32(unsigned long long value) { return static_cast<DWORD>(value); }

// Fills the context from the host's registers; returns the faulting instruction's address
// and whether a memory access was a write.
void* fillContext(const ucontext_t* uc, CONTEXT* c, bool* write) {
    std::memset(c, 0, sizeof *c);
    c->ContextFlags = CONTEXT_FULL;
    *write = false;
#if defined(__x86_64__)
    const greg_t* r = uc->uc_mcontext.gregs;
    DWORD* slots[] = {&c->R0, &c->R1, &c->R2, &c->R3, &c->R4, &c->R5, &c->R6,
                      &c->R7, &c->R8, &c->R9, &c->R10, &c->R11, &c->R12};
    const int hostRegisters[] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP,
                                 REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13};
    // Only the low half of each register fits: 0x00007FFF12345678 is stored as 0x12345678.
    for (size_t i = 0; i < std::size(slots); ++i) *slots[i] = low32(static_cast<unsigned long long>(r[hostRegisters[i]]));
    c->Lr = low32(static_cast<unsigned long long>(r[REG_R14]));
    c->Sp = low32(static_cast<unsigned long long>(r[REG_RSP]));
    c->Pc = low32(static_cast<unsigned long long>(r[REG_RIP]));
    c->Psr = low32(static_cast<unsigned long long>(r[REG_EFL]));
    *write = (r[REG_ERR] & 2) != 0;  // page-fault error code: the access was a write
    // Returned at full width, because the context's Pc has lost the upper half.
    return reinterpret_cast<void*>(r[REG_RIP]);
#elif defined(__aarch64__)
    const auto& m = uc->uc_mcontext;
    DWORD* slots[] = {&c->R0, &c->R1, &c->R2, &c->R3, &c->R4, &c->R5, &c->R6,
                      &c->R7, &c->R8, &c->R9, &c->R10, &c->R11, &c->R12};
    for (size_t i = 0; i < std::size(slots); ++i) *slots[i] = low32(m.regs[i]);
    c->Lr = low32(m.regs[30]);
    c->Sp = low32(m.sp);
    c->Pc = low32(m.pc);
    c->Psr = low32(m.pstate);
    return reinterpret_cast<void*>(m.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

void capture(int signal, const siginfo_t* info, const ucontext_t* uc, FaultCapture* out) {
    EXCEPTION_RECORD& record = out->record;
    std::memset(&record, 0, sizeof record);
    bool write = false;
    record.ExceptionAddress = fillContext(uc, &out->context, &write);
    record.ExceptionCode = exceptionCode(signal, info->si_code);
    if (signal == SIGSEGV || signal == SIGBUS) {
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = write ? 1 : 0;
        record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info->si_addr);
    }
    // Covers processors for which fillContext knows no registers and returns null.
    if (record.ExceptionAddress == nullptr) record.ExceptionAddress = info->si_addr;
}

// No guard wants the signal: hand it to whoever had it before, or let it end the process.
void passOn(int signal, siginfo_t* info, void* uc) {
    const struct sigaction& before = previous[signal];
    // SA_SIGINFO tells which of the two handler forms was installed; the other form takes just the
    // signal number.
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction != nullptr) {
        before.sa_sigaction(signal, info, uc);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A fault repeats as soon as the handler returns and now ends the process; a signal
    // that was sent is sent again.
    if (info->si_code <= 0) raise(signal);
}

void onFault(int signal, siginfo_t* info, void* uc) {
    GuardFrame* frame = innermost;
    // A code of 0 or below means that the signal was sent, for instance by kill or raise. It is no
    // fault of the routine, so the guard must not abandon it.
    if (frame == nullptr || info->si_code <= 0) {
        passOn(signal, info, uc);
        return;
    }
    capture(signal, info, static_cast<const ucontext_t*>(uc), frame->capture);
    // Unlinked before the jump, so that a fault after the return to runGuarded goes to the next
    // guard out and not to this used frame.
    innermost = frame->outer;
    siglongjmp(frame->jump, 1);
}

void installHandlers() {
    // A second installation would save onFault as the previous handler, and passOn would then call
    // it without end.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onFault;
        // SA_ONSTACK makes the handler use the thread's signal stack, without which a stack
        // overflow could not be caught.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signal : guardedSignals) sigaction(signal, &action, &previous[signal]);
    });
}

}  // namespace

BOOL runGuarded(GuardedRoutine routine, void* parameter, DWORD* result, FaultCapture* fault) {
    installHandlers();
    alternateStack.ensure();
    FaultCapture unused;
    GuardFrame frame;
    frame.outer = innermost;
    // The handler always gets somewhere to write, even when the caller does not want the details.
    frame.capture = fault != nullptr ? fault : &unused;
    // Returns 0 when the jump point is set and 1 when the handler jumps here. The second argument
    // saves the signal mask; without it the signal would stay blocked after the jump, and the next
    // fault would end the process.
    if (sigsetjmp(frame.jump, 1) != 0) return FALSE;  // the handler has unlinked the frame
    // Linked only now that the jump point is filled in; a fault before this line belongs to the
    // outer guard.
    innermost = &frame;
    DWORD value = routine(parameter);
    innermost = frame.outer;
    // Reached only when the routine returned, so after a fault `*result` keeps its old value.
    if (result != nullptr) *result = value;
    return TRUE;
}
