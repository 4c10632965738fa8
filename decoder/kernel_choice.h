#pragma once
// Choosing between a kernel's faster form and its portable form once, at start-up, by an
// ordinary test of the processor in a static initialiser (no load-time resolver, so every
// sanitizer's runtime is up before the choice is made). All forms give identical results.
//
// ORVIX_AVX2_OR(vector, portable): the AVX2 form where the processor has AVX2.
// ORVIX_AVX512_OR(wide, other): the AVX-512 form where the processor has AVX-512 F and BW.
// ORVIX_NEWER_X86: marks a function built for newer x86-64 processors (x86-64-v3);
// ORVIX_NEWER_X86_OR(newer, portable): that form where the processor is one of them.

#if defined(__x86_64__)
#include <cpuid.h>

// True where the processor has every feature of x86-64-v3.
inline bool newerX86() {
#if defined(__clang__)
    // This compiler's test does not know the level by name: its parts, LZCNT, MOVBE and F16C
    // by the processor's own report.
    unsigned a, b, c, d;
    bool extended = __get_cpuid(0x80000001, &a, &b, &c, &d) && (c & bit_LZCNT);
    bool basic = __get_cpuid(1, &a, &b, &c, &d) && (c & bit_MOVBE) && (c & bit_F16C);
    return extended && basic && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
#else
    return __builtin_cpu_supports("x86-64-v3");
#endif
}

#define ORVIX_AVX2_OR(vector, portable) (__builtin_cpu_supports("avx2") ? (vector) : (portable))
#define ORVIX_AVX512_OR(wide, other) \
    (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? (wide) : (other))
#define ORVIX_NEWER_X86 __attribute__((target("arch=x86-64-v3")))
#define ORVIX_NEWER_X86_OR(newer, portable) (newerX86() ? (newer) : (portable))
#else
#define ORVIX_AVX2_OR(vector, portable) (portable)
#define ORVIX_AVX512_OR(wide, other) (other)
#define ORVIX_NEWER_X86
#define ORVIX_NEWER_X86_OR(newer, portable) (portable)
#endif
