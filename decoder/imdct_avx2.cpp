/*
 * Runs the shared lane transform on eight subbands at a time by supplying it with 256-bit
 * operations. Rows of lines and overlap are transposed so that one vector holds the same position
 * of all eight subbands; after the transform the new overlap is transposed back into its rows.
 */
#include "decoder/imdct_avx2.h"

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
// Has to precede the include, whose function attributes expand to this target.
#define ORVIX_IMDCT_TARGET "avx2"
#include "decoder/imdct_lanes.h"

namespace {

struct EightLanes {
    using V = __m256i;
    static ORVIX_AVX2 V add(V a, V b) { return _mm256_add_epi32(a, b); }
    static ORVIX_AVX2 V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    static ORVIX_AVX2 V add64(V a, V b) { return _mm256_add_epi64(a, b); }
    static ORVIX_AVX2 V sub64(V a, V b) { return _mm256_sub_epi64(a, b); }
    static ORVIX_AVX2 V mul(V a, V b) { return _mm256_mul_epi32(a, b); }
    // Brings each odd lane down to the even position that mul reads; mul ignores the upper word,
    // so the zeros shifted in there do not matter.
    static ORVIX_AVX2 V high(V a) { return _mm256_srli_epi64(a, 32); }
    template <int Q>
    static ORVIX_AVX2 V shiftRight64(V a) {
        return _mm256_srli_epi64(a, Q);
    }
    template <int Q>
    static ORVIX_AVX2 V shiftLeft64(V a) {
        return _mm256_slli_epi64(a, Q);
    }
    static ORVIX_AVX2 V blendOdd(V a, V b) { return _mm256_blend_epi32(a, b, 0xAA); }
    static ORVIX_AVX2 V broadcast(int32_t c) { return _mm256_set1_epi32(c); }
    static ORVIX_AVX2 V broadcast64(int64_t c) { return _mm256_set1_epi64x(c); }
    static ORVIX_AVX2 V zero() { return _mm256_setzero_si256(); }
    // Emits no instruction, but both values must exist in registers at this point, which keeps the
    // sums in order.
    static ORVIX_AVX2 void keep(V& a, V& b) { asm("" : "+x"(a), "+x"(b)); }
    // Subbands 1, 3, 5, 7 of the eight.
    static ORVIX_AVX2 V invertOdd(V v) { return _mm256_sign_epi32(v, _mm256_setr_epi32(1, -1, 1, -1, 1, -1, 1, -1)); }
    static ORVIX_AVX2 void store(int32_t* p, V v) { store8(p, v); }
};

}  // namespace

__attribute__((target("avx2"))) void imdctLongEightAvx2(const int32_t* lines, uint32_t withSignal, uint32_t windowType,
                                                        int32_t* overlap, int32_t* out) {
    const int32_t* in[8];
    int32_t* prev[8];
    imdctlanes::laneRows(lines, withSignal, overlap, 8, in, prev);
    __m256i x[18], last[18];
    imdctlanes::loadColumns(in, x);
    imdctlanes::loadColumns(prev, last);
    imdctlanes::transform<EightLanes>(x, windowType, last, out);
    imdctlanes::storeColumns(last, prev);
}
#endif
