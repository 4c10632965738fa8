#include "decoder/dct32_avx2.h"

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
#include "decoder/tables.h"

namespace {

// Each level of Lee's decomposition is 16 butterflies: sums a = x_k + x_(N-1-k) and rounded
// differences b = (x_k - x_(N-1-k)) c_k >> Q, laid out block by block as a then b.

// Factors of a size whose blocks fit one register, placed in the lanes that hold differences.
template <int N>
ORVIX_AVX2 __m256i laneFactors(const int32_t* f) {
    alignas(32) int32_t lanes[8] = {};
    for (int i = 0; i < 8; ++i) {
        int k = i % N;
        if (k >= N / 2) lanes[i] = f[k - N / 2];
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

// One level for blocks of N = 8, 4 or 2 inside each register.
template <int N, int Q>
ORVIX_AVX2 __m256i levelInRegister(__m256i r, __m256i factors) {
    __m256i lo, hi;
    if constexpr (N == 8) {
        lo = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3));
        hi = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(7, 6, 5, 4, 7, 6, 5, 4));
    } else if constexpr (N == 4) {
        lo = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 1, 0, 1, 4, 5, 4, 5));
        hi = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(3, 2, 3, 2, 7, 6, 7, 6));
    } else {
        lo = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 0, 2, 2, 4, 4, 6, 6));
        hi = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(1, 1, 3, 3, 5, 5, 7, 7));
    }
    __m256i sum = _mm256_add_epi32(lo, hi);
    __m256i diff = mulRound<Q>(_mm256_sub_epi32(lo, hi), factors);
    if constexpr (N == 8) return _mm256_blend_epi32(sum, diff, 0xF0);
    else if constexpr (N == 4) return _mm256_blend_epi32(sum, diff, 0xCC);
    else return _mm256_blend_epi32(sum, diff, 0xAA);
}

// Recombination inside a register: [A0 A1 B0 B1] -> [A0, B0 + B1, A1, B1] per 4 lanes (N = 4),
// [A0..A3 B0..B3] -> [A0, B0 + B1, A1, B1 + B2, A2, B2 + B3, A3, B3] (N = 8).
template <int N>
ORVIX_AVX2 __m256i joinInRegister(__m256i r) {
    if constexpr (N == 4) {
        __m256i spread = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 2, 1, 3, 4, 6, 5, 7));
        __m256i next = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 3, 0, 0, 0, 7, 0, 0));
        return _mm256_add_epi32(spread, _mm256_and_si256(next, _mm256_setr_epi32(0, -1, 0, 0, 0, -1, 0, 0)));
    } else {
        __m256i spread = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        __m256i next = _mm256_permutevar8x32_epi32(r, _mm256_setr_epi32(0, 5, 0, 6, 0, 7, 0, 0));
        return _mm256_add_epi32(spread, _mm256_and_si256(next, _mm256_setr_epi32(0, -1, 0, -1, 0, -1, 0, 0)));
    }
}

// Recombination of A (8 values) and B (8 values, with the next register's first value or 0
// after it) into 16 outputs A0, B0 + B1, A1, ...
ORVIX_AVX2 void joinAcross(__m256i a, __m256i b, __m256i bFollow, __m256i* out0, __m256i* out1) {
    __m256i next = _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7));
    next = _mm256_blend_epi32(next, bFollow, 0x80);
    __m256i bs = _mm256_add_epi32(b, next);
    __m256i lo = _mm256_unpacklo_epi32(a, bs);
    __m256i hi = _mm256_unpackhi_epi32(a, bs);
    *out0 = _mm256_permute2x128_si256(lo, hi, 0x20);
    *out1 = _mm256_permute2x128_si256(lo, hi, 0x31);
}

// Eight 32-bit values as eight 64-bit lanes, the value in the low word.
ORVIX_AVX2 void storeWidened(int32_t* p, __m256i v) {
    store8(p, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(v)));
    store8(p + 8, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(v, 1)));
}

// K independent transforms step by step together: each one alone is a chain of dependent
// shuffles and multiplications, two of them keep the vector units busy.
template <int K>
ORVIX_AVX2 void dctBody(int32_t* const* samples, int32_t* const* v) {
    const int32_t* f32 = dctFactors;
    const __m256i c16 = load8(dctFactors + 16);
    const __m256i c8 = laneFactors<8>(dctFactors + 24), c4 = laneFactors<4>(dctFactors + 28),
                  c2 = laneFactors<2>(dctFactors + 30);
    const __m256i zero = _mm256_setzero_si256();
    __m256i r[K][4];
    for (int k = 0; k < K; ++k) {
        // N = 32: x_j with x_(31-j) for j < 16.
        __m256i x0 = load8(samples[k]), x1 = load8(samples[k] + 8);
        __m256i m0 = reversed(load8(samples[k] + 24)), m1 = reversed(load8(samples[k] + 16));
        r[k][0] = _mm256_add_epi32(x0, m0);
        r[k][1] = _mm256_add_epi32(x1, m1);
        r[k][2] = mulRound<27>(_mm256_sub_epi32(x0, m0), load8(f32));
        r[k][3] = mulRound<27>(_mm256_sub_epi32(x1, m1), load8(f32 + 8));
    }
    for (int k = 0; k < K; ++k) {
        // N = 16: blocks (r0, r1) and (r2, r3).
        for (int b = 0; b < 4; b += 2) {
            __m256i mirror = reversed(r[k][b + 1]);
            __m256i sum = _mm256_add_epi32(r[k][b], mirror);
            r[k][b + 1] = mulRound<28>(_mm256_sub_epi32(r[k][b], mirror), c16);
            r[k][b] = sum;
        }
    }
    // N = 8, 4, 2 inside each register, then the recombinations back up to 8.
    for (int k = 0; k < K; ++k)
        for (auto& x : r[k]) x = levelInRegister<8, 29>(x, c8);
    for (int k = 0; k < K; ++k)
        for (auto& x : r[k]) x = levelInRegister<4, 30>(x, c4);
    for (int k = 0; k < K; ++k)
        for (auto& x : r[k]) x = levelInRegister<2, 31>(x, c2);
    for (int k = 0; k < K; ++k)
        for (auto& x : r[k]) x = joinInRegister<8>(joinInRegister<4>(x));
    for (int k = 0; k < K; ++k) {
        // N = 16, then N = 32.
        __m256i y[4], out[4];
        joinAcross(r[k][0], r[k][1], zero, &y[0], &y[1]);
        joinAcross(r[k][2], r[k][3], zero, &y[2], &y[3]);
        __m256i follow = _mm256_permutevar8x32_epi32(y[3], zero);  // B_8, the first of y3
        joinAcross(y[0], y[2], follow, &out[0], &out[1]);
        joinAcross(y[1], y[3], zero, &out[2], &out[3]);
        // The history row (decoder/synth_history.h): V[0..15] = X[16..31], then V[48] = -X[0]
        // and V[33..47] = -X[15..1], each widened to a 64-bit lane.
        const __m256i turn = _mm256_setr_epi32(0, 7, 6, 5, 4, 3, 2, 1);
        __m256i high = _mm256_permutevar8x32_epi32(out[1], turn);  // X8, X15..X9
        __m256i low = _mm256_permutevar8x32_epi32(out[0], turn);  // X0, X7..X1
        __m256i odd0 = _mm256_sub_epi32(zero, _mm256_blend_epi32(high, low, 0x01));
        __m256i odd1 = _mm256_sub_epi32(zero, _mm256_blend_epi32(low, high, 0x01));
        int32_t* h = v[k];
        storeWidened(h, out[2]);
        storeWidened(h + 16, out[3]);
        storeWidened(h + 32, odd0);
        storeWidened(h + 48, odd1);
    }
}

}  // namespace

__attribute__((target("avx2"))) void dct32Avx2(int32_t* samples, int32_t* row) {
    int32_t* in[1] = {samples};
    int32_t* out[1] = {row};
    dctBody<1>(in, out);
}

__attribute__((target("avx2"))) void dct32PairAvx2(int32_t* samples0, int32_t* row0, int32_t* samples1, int32_t* row1) {
    int32_t* in[2] = {samples0, samples1};
    int32_t* out[2] = {row0, row1};
    dctBody<2>(in, out);
}
#endif
