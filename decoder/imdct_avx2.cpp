#include "decoder/imdct_avx2.h"

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
#include "decoder/tables.h"

namespace {

// Each step of imdctLong() is the same for every subband, so with one subband per lane every
// step is a plain vertical operation with broadcast factors.

// 18 values of each of eight rows (18 words apart) as 18 vectors, one row per lane.
ORVIX_AVX2 void loadColumns(const int32_t* const* rows, __m256i* x) {
    for (int block = 0; block < 2; ++block) {
        __m256i* r = x + 8 * block;
        for (int l = 0; l < 8; ++l) r[l] = load8(rows[l] + 8 * block);
        transpose8(r);
    }
    // Values 16 and 17: pairs of rows, then the even and odd words apart.
    __m128i q[8];
    for (int l = 0; l < 8; ++l) q[l] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[l] + 16));
    __m256 a = _mm256_castsi256_ps(_mm256_set_m128i(_mm_unpacklo_epi64(q[4], q[5]), _mm_unpacklo_epi64(q[0], q[1])));
    __m256 b = _mm256_castsi256_ps(_mm256_set_m128i(_mm_unpacklo_epi64(q[6], q[7]), _mm_unpacklo_epi64(q[2], q[3])));
    x[16] = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88));
    x[17] = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD));
}

// The other way: 18 vectors, one row per lane, into the eight rows.
ORVIX_AVX2 void storeColumns(__m256i* x, int32_t* const* rows) {
    for (int block = 0; block < 2; ++block) {
        __m256i* r = x + 8 * block;
        transpose8(r);
        for (int l = 0; l < 8; ++l) store8(rows[l] + 8 * block, r[l]);
    }
    __m256i lo = _mm256_unpacklo_epi32(x[16], x[17]), hi = _mm256_unpackhi_epi32(x[16], x[17]);
    for (int l = 0; l < 8; ++l) {
        __m256i v = l & 2 ? hi : lo;
        __m128i half = l & 4 ? _mm256_extracti128_si256(v, 1) : _mm256_castsi256_si128(v);
        if (l & 1) half = _mm_unpackhi_epi64(half, half);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[l] + 16), half);
    }
}

// The two 64-bit halves of a sum of products of 32-bit lanes: even lanes and odd lanes.
struct Wide {
    __m256i even, odd;
};

ORVIX_AVX2 Wide product(__m256i a, __m256i aOdd, __m256i c) {
    return Wide{_mm256_mul_epi32(a, c), _mm256_mul_epi32(aOdd, c)};
}

ORVIX_AVX2 void keep(Wide& s) { asm("" : "+x"(s.even), "+x"(s.odd)); }

ORVIX_AVX2 Wide plus(Wide a, Wide b) { return Wide{_mm256_add_epi64(a.even, b.even), _mm256_add_epi64(a.odd, b.odd)}; }

ORVIX_AVX2 Wide minus(Wide a, Wide b) { return Wide{_mm256_sub_epi64(a.even, b.even), _mm256_sub_epi64(a.odd, b.odd)}; }

// (sum + 2^29) >> 30 in each 32-bit lane.
ORVIX_AVX2 __m256i round30(Wide s) {
    const __m256i round = _mm256_set1_epi64x(1 << 29);
    __m256i even = _mm256_srli_epi64(_mm256_add_epi64(s.even, round), 30);
    __m256i odd = _mm256_slli_epi64(_mm256_add_epi64(s.odd, round), 2);
    return _mm256_blend_epi32(even, odd, 0xAA);
}

ORVIX_AVX2 __m256i factor(int32_t c) { return _mm256_set1_epi32(c); }

// w_0 - w_2 + w_4 - w_6 + w_8: F_4, whose cosines are 1, -1, 1, -1, 1 and 0.
ORVIX_AVX2 __m256i alternating(const __m256i* w) {
    __m256i s = _mm256_sub_epi32(w[0], w[2]);
    s = _mm256_add_epi32(s, _mm256_sub_epi32(w[4], w[6]));
    return _mm256_add_epi32(s, w[8]);
}

// F_n = sum_j w_j cos(pi (2n + 1) j / 18), n = 0..8, for both 9-point sums at once (they share
// every factor): the even and odd halves of each sum give F_n and F_(8-n) for n = 0..3.
ORVIX_AVX2 void cosine9Pair(const __m256i* w, const __m256i* v, __m256i* f, __m256i* g) {
    __m256i wOdd[9], vOdd[9];
    for (int j = 0; j < 9; ++j) wOdd[j] = _mm256_srli_epi64(w[j], 32), vOdd[j] = _mm256_srli_epi64(v[j], 32);
    const __m256i unit = factor(1 << 30);
#pragma GCC unroll 4
    for (int n = 0; n < 4; ++n) {
        const int32_t* c = imdctCos9[n];
        Wide evenW = product(w[0], wOdd[0], unit), evenV = product(v[0], vOdd[0], unit);
        Wide oddW{_mm256_setzero_si256(), _mm256_setzero_si256()}, oddV = oddW;
#pragma GCC unroll 8
        for (int j = 1; j <= 8; ++j) {
            __m256i cj = factor(c[j - 1]);
            if (j & 1) {
                oddW = plus(oddW, product(w[j], wOdd[j], cj));
                oddV = plus(oddV, product(v[j], vOdd[j], cj));
            } else {
                evenW = plus(evenW, product(w[j], wOdd[j], cj));
                evenV = plus(evenV, product(v[j], vOdd[j], cj));
            }
            // One sum after the other: the compiler would otherwise form every product of
            // all four sums first and spill most of them.
            keep(evenW), keep(oddW), keep(evenV), keep(oddV);
        }
        f[n] = round30(plus(evenW, oddW));
        f[8 - n] = round30(minus(evenW, oddW));
        g[n] = round30(plus(evenV, oddV));
        g[8 - n] = round30(minus(evenV, oddV));
    }
    f[4] = alternating(w);
    g[4] = alternating(v);
}

// Output i takes t(i + 9), t(26 - i) or t(i - 27) times its window factor, which holds the sign.
ORVIX_AVX2 __m256i windowed(const __m256i* t, const int32_t* win, int i) {
    int m = i < 9 ? i + 9 : i < 27 ? 26 - i : i - 27;
    return mulRoundBy<29>(t[m], factor(win[i]));
}

}  // namespace

__attribute__((target("avx2"))) void imdctLongEightAvx2(const int32_t* lines, uint32_t withSignal, uint32_t windowType,
                                                         int32_t* overlap, int32_t* out) {
    alignas(32) static const int32_t silence[24] = {};
    const int32_t* in[8];
    int32_t* prev[8];
    for (uint32_t l = 0; l < 8; ++l) {
        in[l] = l < withSignal ? lines + 18 * l : silence;
        prev[l] = overlap + 18 * l;
    }
    __m256i x[18];
    loadColumns(in, x);
    // u_k = x_k + x_(k-1); the even u's, and the sums of neighbouring odd u's.
    __m256i u[18], even[9], odd[9];
    u[0] = x[0];
    for (int k = 1; k < 18; ++k) u[k] = _mm256_add_epi32(x[k], x[k - 1]);
    for (int j = 0; j < 9; ++j) {
        even[j] = u[2 * j];
        odd[j] = j == 0 ? u[1] : _mm256_add_epi32(u[2 * j + 1], u[2 * j - 1]);
    }
    __m256i e[9], s[9], t[18];
    cosine9Pair(even, odd, e, s);
#pragma GCC unroll 9
    for (int n = 0; n < 9; ++n) {
        __m256i o = mulRoundBy<28>(s[n], factor(imdctOddScale[n]));
        t[n] = _mm256_add_epi32(e[n], o);
        t[17 - n] = _mm256_sub_epi32(e[n], o);
    }
    const int32_t* win = imdctWindow[windowType == 3 ? 2 : windowType];
    __m256i last[18];
    loadColumns(prev, last);
    const __m256i oddSlots = _mm256_setr_epi32(1, -1, 1, -1, 1, -1, 1, -1);  // odd subbands
#pragma GCC unroll 18
    for (int slot = 0; slot < 18; ++slot) {
        __m256i v = _mm256_add_epi32(windowed(t, win, slot), last[slot]);
        if (slot & 1) v = _mm256_sign_epi32(v, oddSlots);
        store8(out + 32 * slot, v);
        last[slot] = windowed(t, win, 18 + slot);
    }
    storeColumns(last, prev);
}
#endif
