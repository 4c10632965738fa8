#pragma once
// The intrinsics header for the vector kernels of the decoder and the equalizer; include it
// before any other header that includes <immintrin.h>.

#if defined(__x86_64__)
#if defined(__clang__)
#include <immintrin.h>
#else
// GCC 12's 512-bit intrinsics start from an undefined vector and warn about it where they are
// inlined (a fault of those headers, fixed in later releases).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
#endif
