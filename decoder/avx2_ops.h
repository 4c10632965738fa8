#pragma once
// Small AVX2 building blocks shared by the decoder's vector kernels. Every function is compiled
// for AVX2 alone; callers must check the processor first.

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

#define ORVIX_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Eight lanes of (d x c + 2^(Q-1)) >> Q with 64-bit products, exactly as the scalar code
// rounds (the low 32 bits of a logical and an arithmetic shift agree for Q <= 32).
template <int Q>
ORVIX_AVX2 __m256i mulRound(__m256i d, __m256i c) {
    const __m256i round = _mm256_set1_epi64x(int64_t{1} << (Q - 1));
    __m256i even = _mm256_mul_epi32(d, c);
    __m256i odd = _mm256_mul_epi32(_mm256_srli_epi64(d, 32), _mm256_srli_epi64(c, 32));
    even = _mm256_srli_epi64(_mm256_add_epi64(even, round), Q);
    odd = _mm256_slli_epi64(_mm256_add_epi64(odd, round), 32 - Q);
    return _mm256_blend_epi32(even, odd, 0xAA);
}

// The same with c one factor in every lane (a broadcast), which saves moving it.
template <int Q>
ORVIX_AVX2 __m256i mulRoundBy(__m256i d, __m256i c) {
    const __m256i round = _mm256_set1_epi64x(int64_t{1} << (Q - 1));
    __m256i even = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(d, c), round), Q);
    __m256i odd = _mm256_slli_epi64(_mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(d, 32), c), round), 32 - Q);
    return _mm256_blend_epi32(even, odd, 0xAA);
}

// Rows of eight 32-bit values in, columns out (and the other way round).
ORVIX_AVX2 void transpose8(__m256i* r) {
    __m256i t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
    }
}

ORVIX_AVX2 __m256i load8(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

ORVIX_AVX2 void store8(int32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

ORVIX_AVX2 __m256i reversed(__m256i v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }
#endif
