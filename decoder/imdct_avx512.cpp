/*
 * Runs the shared lane transform on sixteen subbands at a time with 512-bit operations. The
 * transposes handle eight rows, so lines and overlap are each loaded as two groups of eight and
 * joined into full vectors. After the transform the new overlap is split and stored group by
 * group, while the output slots have already been written from the full vectors.
 */
#include "decoder/imdct_avx512.h"

#if defined(__x86_64__)
#include "simd/intrinsics.h"
#define ORVIX_IMDCT_TARGET "avx512f"
#include "decoder/imdct_lanes.h"

namespace {

#define ORVIX_AVX512 __attribute__((target("avx512f"), always_inline)) inline

struct SixteenLanes {
    using V = __m512i;
    static ORVIX_AVX512 V add(V a, V b) { return _mm512_add_epi32(a, b); }
    static ORVIX_AVX512 V sub(V a, V b) { return _mm512_sub_epi32(a, b); }
    static ORVIX_AVX512 V add64(V a, V b) { return _mm512_add_epi64(a, b); }
    static ORVIX_AVX512 V sub64(V a, V b) { return _mm512_sub_epi64(a, b); }
    // Multiplies just the even 32-bit lanes, as signed values, into eight 64-bit products; the odd
    // lanes need high first.
    static ORVIX_AVX512 V mul(V a, V b) { return _mm512_mul_epi32(a, b); }
    static ORVIX_AVX512 V high(V a) { return _mm512_srli_epi64(a, 32); }
    template <int Q>
    static ORVIX_AVX512 V shiftRight64(V a) {
        return _mm512_srli_epi64(a, Q);
    }
    template <int Q>
    static ORVIX_AVX512 V shiftLeft64(V a) {
        return _mm512_slli_epi64(a, Q);
    }
    static ORVIX_AVX512 V blendOdd(V a, V b) { return _mm512_mask_blend_epi32(0xAAAA, a, b); }
    static ORVIX_AVX512 V broadcast(int32_t c) { return _mm512_set1_epi32(c); }
    static ORVIX_AVX512 V broadcast64(int64_t c) { return _mm512_set1_epi64(c); }
    static ORVIX_AVX512 V zero() { return _mm512_setzero_si512(); }
    // The v constraint admits all 32 vector registers, where x would admit only the first 16.
    static ORVIX_AVX512 void keep(V& a, V& b) { asm("" : "+v"(a), "+v"(b)); }
    // Subbands 1, 3, ..., 15 of the sixteen.
    static ORVIX_AVX512 V invertOdd(V v) { return _mm512_mask_sub_epi32(v, 0xAAAA, _mm512_setzero_si512(), v); }
    static ORVIX_AVX512 void store(int32_t* p, V v) { _mm512_storeu_si512(p, v); }
};

// Two groups of eight subbands in the low and high halves of the vectors, and back.
ORVIX_AVX512 void joined(const __m256i* low, const __m256i* high, __m512i* x) {
    // Rows 0..7 fill lanes 0..7 and rows 8..15 fill lanes 8..15, so odd lanes are odd subbands, as
    // invertOdd needs.
    for (int k = 0; k < 18; ++k) x[k] = _mm512_inserti64x4(_mm512_castsi256_si512(low[k]), high[k], 1);
}

ORVIX_AVX512 void split(const __m512i* x, __m256i* low, __m256i* high) {
    for (int k = 0; k < 18; ++k) low[k] = _mm512_castsi512_si256(x[k]), high[k] = _mm512_extracti64x4_epi64(x[k], 1);
}

}  // namespace

__attribute__((target("avx512f"))) void imdctLongSixteenAvx512(const int32_t* lines, uint32_t withSignal,
                                                               uint32_t windowType, int32_t* overlap, int32_t* out) {
    const int32_t* in[16];
    int32_t* prev[16];
    imdctlanes::laneRows(lines, withSignal, overlap, 16, in, prev);
    __m256i low[18], high[18];
    __m512i x[18], last[18];
    imdctlanes::loadColumns(in, low);
    imdctlanes::loadColumns(in + 8, high);
    joined(low, high, x);
    // The lines are already copied into x, so low and high can be reused for the overlap.
    imdctlanes::loadColumns(prev, low);
    imdctlanes::loadColumns(prev + 8, high);
    joined(low, high, last);
    imdctlanes::transform<SixteenLanes>(x, windowType, last, out);
    // transform has replaced the old overlap in last with the new one; storeColumns then
    // transposes low and high in place, so they no longer hold columns afterwards.
    split(last, low, high);
    imdctlanes::storeColumns(low, prev);
    imdctlanes::storeColumns(high, prev + 8);
}
#endif
