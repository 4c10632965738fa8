#include "decoder/imdct_avx2.h"

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
#include "decoder/imdct.h"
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

// F_n = sum_j w_j cos(pi (2n + 1) j / 18), n = 0..8: F_0..F_7 in the lanes of the result, F_8
// in *last. The even and odd halves of the sum give F_n and F_(8-n) for n = 0..3 together.
ORVIX_AVX2 __m256i cosine9(const int32_t* w, int32_t* last) {
    __m256i even = _mm256_add_epi64(_mm256_mul_epi32(_mm256_set1_epi32(w[0]), _mm256_set1_epi64x(1 << 30)),
                                    _mm256_add_epi64(times(w[2], lanes(2)), times(w[4], lanes(4))));
    even = _mm256_add_epi64(even, _mm256_add_epi64(times(w[6], lanes(6)), times(w[8], lanes(8))));
    __m256i odd = _mm256_add_epi64(_mm256_add_epi64(times(w[1], lanes(1)), times(w[3], lanes(3))),
                                   _mm256_add_epi64(times(w[5], lanes(5)), times(w[7], lanes(7))));
    const __m256i round = _mm256_set1_epi64x(1 << 29);
    // Rounded sums: the low words of the 64-bit lanes hold F_0..F_3 and F_8..F_5.
    __m256i up = _mm256_srli_epi64(_mm256_add_epi64(_mm256_add_epi64(even, odd), round), 30);
    __m256i down = _mm256_srli_epi64(_mm256_add_epi64(_mm256_sub_epi64(even, odd), round), 30);
    *last = _mm256_cvtsi256_si32(down);
    __m256i low = _mm256_permutevar8x32_epi32(up, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
    __m256i high = _mm256_permutevar8x32_epi32(down, _mm256_setr_epi32(0, 0, 0, 0, 0, 6, 4, 2));
    __m256i middle = _mm256_set1_epi32(w[0] - w[2] + w[4] - w[6] + w[8]);  // F_4
    return _mm256_blend_epi32(_mm256_blend_epi32(low, high, 0xE0), middle, 0x10);
}

ORVIX_AVX2 int32_t windowed(int32_t v, int32_t w) {
    return static_cast<int32_t>((static_cast<int64_t>(v) * w + (1 << 28)) >> 29);
}

}  // namespace

__attribute__((target("avx2"))) void imdctLongOverlapAvx2(const int32_t* in, uint32_t windowType, int32_t* prev,
                                                           int32_t* column, bool invert) {
    int32_t even[9], odd[9];
    imdctInputSums(in, even, odd);
    int32_t e8, s8;
    __m256i e = cosine9(even, &e8);
    __m256i s = cosine9(odd, &s8);
    // Odd part scaled by 1 / (2 cos(pi (2n + 1) / 36)); t_n = e_n + o_n, t_(17-n) = e_n - o_n.
    __m256i o = mulRound<28>(s, load8(imdctOddScale));
    int32_t o8 = static_cast<int32_t>((static_cast<int64_t>(s8) * imdctOddScale[8] + (1 << 27)) >> 28);
    __m256i low = _mm256_add_epi32(e, o);  // t0..t7
    __m256i high = _mm256_sub_epi32(e, o);  // t17..t10
    int32_t t8 = e8 + o8, t9 = e8 - o8, t17 = _mm256_cvtsi256_si32(high);
    // Output i takes t(i + 9), t(26 - i) or t(i - 27); the window holds the sign.
    const int32_t* win = imdctWindow[windowType == 3 ? 2 : windowType];
    __m256i first = _mm256_permutevar8x32_epi32(reversed(high), _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6));
    first = _mm256_blend_epi32(first, _mm256_set1_epi32(t9), 0x01);  // t9..t16
    __m256i y0 = mulRound<29>(first, load8(win));  // y0..y7
    __m256i y9 = mulRound<29>(high, load8(win + 9));  // y9..y16 from t17..t10
    __m256i y19 = mulRound<29>(reversed(low), load8(win + 19));  // y19..y26 from t7..t0
    __m256i y27 = mulRound<29>(low, load8(win + 27));  // y27..y34 from t0..t7
    int32_t y8 = windowed(t17, win[8]), y17 = windowed(t9, win[17]), y18 = windowed(t8, win[18]),
            y35 = windowed(t8, win[35]);

    // Overlap-add with the last granule's second half, which y18..y35 then replace.
    __m256i v0 = _mm256_add_epi32(y0, load8(prev));
    __m256i v9 = _mm256_add_epi32(y9, load8(prev + 9));
    int32_t v8 = y8 + prev[8], v17 = y17 + prev[17];
    prev[0] = y18;
    store8(prev + 1, y19);
    store8(prev + 9, y27);
    prev[17] = y35;
    if (invert) {  // odd subband: odd slots change sign
        v0 = _mm256_sign_epi32(v0, _mm256_setr_epi32(1, -1, 1, -1, 1, -1, 1, -1));
        v9 = _mm256_sign_epi32(v9, _mm256_setr_epi32(-1, 1, -1, 1, -1, 1, -1, 1));
        v17 = -v17;
    }
    alignas(32) int32_t slots[18];
    store8(slots, v0);
    slots[8] = v8;
    store8(slots + 9, v9);
    slots[17] = v17;
    for (uint32_t t = 0; t < 18; ++t) column[t * 32] = slots[t];
}
#endif
