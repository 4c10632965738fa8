#include "decoder/imdct_avx2.h"

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
#include "decoder/tables.h"

namespace {

// The 9-point cosine factors by input j (1..8), one 64-bit lane per output n (0..3).
struct Cosine9Lanes {
    alignas(32) int64_t byInput[8][4];
};

const Cosine9Lanes cosine9Lanes = [] {
    Cosine9Lanes t{};
    for (int j = 0; j < 8; ++j)
        for (int n = 0; n < 4; ++n) t.byInput[j][n] = imdctCos9[n][j];
    return t;
}();

ORVIX_AVX2 __m256i lanes(int j) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(cosine9Lanes.byInput[j - 1])); }

ORVIX_AVX2 __m256i times(int32_t w, __m256i c) { return _mm256_mul_epi32(_mm256_set1_epi32(w), c); }

// F_n = sum_j w_j cos(pi (2n + 1) j / 18): the even and odd halves for n = 0..3 in four lanes.
ORVIX_AVX2 void cosine9(const int32_t* w, int32_t* f) {
    __m256i even = _mm256_add_epi64(_mm256_mul_epi32(_mm256_set1_epi32(w[0]), _mm256_set1_epi64x(1 << 30)),
                                    _mm256_add_epi64(times(w[2], lanes(2)), times(w[4], lanes(4))));
    even = _mm256_add_epi64(even, _mm256_add_epi64(times(w[6], lanes(6)), times(w[8], lanes(8))));
    __m256i odd = _mm256_add_epi64(_mm256_add_epi64(times(w[1], lanes(1)), times(w[3], lanes(3))),
                                   _mm256_add_epi64(times(w[5], lanes(5)), times(w[7], lanes(7))));
    const __m256i round = _mm256_set1_epi64x(1 << 29);
    __m256i up = _mm256_srli_epi64(_mm256_add_epi64(_mm256_add_epi64(even, odd), round), 30);
    __m256i down = _mm256_srli_epi64(_mm256_add_epi64(_mm256_sub_epi64(even, odd), round), 30);
    alignas(32) int64_t a[4], b[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), up);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), down);
    for (int n = 0; n < 4; ++n) {
        f[n] = static_cast<int32_t>(a[n]);
        f[8 - n] = static_cast<int32_t>(b[n]);
    }
    f[4] = w[0] - w[2] + w[4] - w[6] + w[8];
}

}  // namespace

__attribute__((target("avx2"))) void imdctLongAvx2(const int32_t* in, int32_t* out, uint32_t windowType) {
    int32_t u[18];
    u[0] = in[0];
    for (int k = 1; k < 18; ++k) u[k] = in[k] + in[k - 1];
    int32_t even[9], odd[9];
    for (int j = 0; j < 9; ++j) {
        even[j] = u[2 * j];
        odd[j] = j == 0 ? u[1] : u[2 * j + 1] + u[2 * j - 1];
    }
    int32_t e[9], s[9];
    cosine9(even, e);
    cosine9(odd, s);
    // Odd part scaled by 1 / (2 cos(pi (2n + 1) / 36)): eight lanes, then the ninth.
    alignas(32) int32_t o[9];
    store8(o, mulRound<28>(load8(s), load8(imdctOddScale)));
    o[8] = static_cast<int32_t>((static_cast<int64_t>(s[8]) * imdctOddScale[8] + (1 << 27)) >> 28);
    // The folded DCT-IV values in output order (the window holds the signs), then windowed.
    alignas(32) int32_t folded[40];
    for (int n = 0; n < 9; ++n) {
        int32_t up = e[n] + o[n], down = e[n] - o[n];  // t[n] and t[17 - n]
        folded[n + 27] = up;  // outputs 27..35 take t[0..8]
        folded[26 - n] = up;  // outputs 18..26 take t[8..0]
        folded[9 + n] = down;  // outputs 9..17 take t[17..9]
        folded[8 - n] = down;  // outputs 0..8 take t[9..17]
    }
    folded[36] = folded[37] = folded[38] = folded[39] = 0;
    const int32_t* win = imdctWindow[windowType == 3 ? 2 : windowType];
    for (int i = 0; i < 32; i += 8) store8(out + i, mulRound<29>(load8(folded + i), load8(win + i)));
    for (int i = 32; i < 36; ++i)
        out[i] = static_cast<int32_t>((static_cast<int64_t>(folded[i]) * win[i] + (1 << 28)) >> 29);
}
#endif
