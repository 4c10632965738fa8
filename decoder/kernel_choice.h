#pragma once
// Choosing between a kernel's AVX2 form and its portable form once, at start-up. Both give
// identical results; the vector form exists only on x86-64 and runs only where the processor
// has AVX2.

#if defined(__x86_64__)
#define ORVIX_AVX2_OR(vector, portable) (__builtin_cpu_supports("avx2") ? (vector) : (portable))
#else
#define ORVIX_AVX2_OR(vector, portable) (portable)
#endif
