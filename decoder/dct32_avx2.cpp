#include "decoder/dct32_avx2.h"

#if defined(__x86_64__)
#include "simd/intrinsics.h"  // first: it includes the intrinsics

#include "decoder/avx2_ops.h"
#include "decoder/synth_history.h"
#include "decoder/tables.h"

namespace {

// Eight transforms side by side, one in each 32-bit lane: every butterfly of Lee's decomposition
// is then a plain vertical operation with one factor for all lanes, and no value has to move
// between lanes until the results are written out.

// As lee() in polyphase.cpp: sums give the even outputs, rounded differences times the factors
// the odd ones as B_n + B_(n+1).
template <int N, int Q>
ORVIX_AVX2 void leeLanes(__m256i* x, const int32_t* factors) {
    if constexpr (N > 1) {
        __m256i a[N / 2], b[N / 2];
        for (int k = 0; k < N / 2; ++k) {
            a[k] = _mm256_add_epi32(x[k], x[N - 1 - k]);
            b[k] = mulRoundBy<Q>(_mm256_sub_epi32(x[k], x[N - 1 - k]), _mm256_set1_epi32(factors[k]));
        }
        leeLanes<N / 2, Q + 1>(a, factors + N / 2);
        leeLanes<N / 2, Q + 1>(b, factors + N / 2);
        for (int n = 0; n < N / 2; ++n) {
            x[2 * n] = a[n];
            x[2 * n + 1] = n + 1 < N / 2 ? _mm256_add_epi32(b[n], b[n + 1]) : b[n];
        }
    }
}

// The transform of eight slots, in the rows' order: out[part][i] is words 16 part .. 16 part + 15
// of row i as eight 32-bit values (V[0..15] = X[16..31]; V[48], V[33..47] = -X[0], -X[15..1]),
// to be widened into 64-bit lanes.
ORVIX_AVX2 void transformedRows(const int32_t* const* samples, __m256i out[4][8]) {
    __m256i x[32];
    for (int block = 0; block < 4; ++block) {
        __m256i* r = x + 8 * block;
        for (int i = 0; i < 8; ++i) r[i] = load8(samples[i] + 8 * block);
        transpose8(r);
    }
    leeLanes<32, 27>(x, dctFactors);
    const __m256i zero = _mm256_setzero_si256();
    for (int i = 0; i < 8; ++i) {
        out[0][i] = x[16 + i];
        out[1][i] = x[24 + i];
        out[2][i] = _mm256_sub_epi32(zero, x[i == 0 ? 0 : 16 - i]);
        out[3][i] = _mm256_sub_epi32(zero, x[8 - i]);
    }
    for (int part = 0; part < 4; ++part) transpose8(out[part]);
}

}  // namespace

__attribute__((target("avx2"))) void dct32EightAvx2(const int32_t* const* samples, int32_t* const* rows) {
    __m256i out[4][8];
    transformedRows(samples, out);
    for (int part = 0; part < 4; ++part) {
        for (int i = 0; i < 8; ++i) {
            int32_t* p = rows[i] + 16 * part;
            store8(p, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(out[part][i])));
            store8(p + 8, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(out[part][i], 1)));
        }
    }
}

// Each part of a row widened and stored at once: the window that follows reads these words in
// 512-bit loads, which only a store of the same 64 bytes passes on without waiting.
__attribute__((target("avx2,avx512f"))) void dct32EightAvx512(const int32_t* const* samples, int32_t* const* rows) {
    __m256i out[4][8];
    transformedRows(samples, out);
    for (int part = 0; part < 4; ++part) {
        for (int i = 0; i < 8; ++i) _mm512_storeu_si512(rows[i] + 16 * part, _mm512_cvtepu32_epi64(out[part][i]));
    }
}
#endif
