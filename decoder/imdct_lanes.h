#pragma once
// The long inverse MDCT with overlap-add on vectors with one subband in each 32-bit lane, for
// vectors of any width: each step of imdctLong() is the same for every subband, so every step is
// a plain vertical operation with broadcast factors. Ops is a struct of always-inline static
// functions on its vector type V: add, sub (32-bit lanes), add64, sub64 (64-bit lanes), mul (the
// signed 64-bit products of the even 32-bit lanes), high (each 64-bit lane's high word into its
// low one), blendOdd (the odd 32-bit lanes of its second argument into its first), broadcast,
// zero, invertOdd (negates the odd subbands) and store (a slot's values). Also the column
// loading and storing of eight subbands with AVX2, which the wider kernels use per eight
// lanes. The including file defines ORVIX_IMDCT_TARGET as the target of its kernel and puts its
// Ops in an unnamed namespace, so that no two files share an instantiation.

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
#include "decoder/tables.h"

#define ORVIX_IMDCT_LANES __attribute__((target(ORVIX_IMDCT_TARGET), always_inline)) inline

namespace imdctlanes {

// The rows of `lanes` subbands from the first one's: its lines (those from withSignal on read
// as silence) and its overlap, 18 words apart.
inline void laneRows(const int32_t* lines, uint32_t withSignal, int32_t* overlap, uint32_t lanes, const int32_t** in,
                     int32_t** prev) {
    alignas(32) static const int32_t silence[24] = {};
    for (uint32_t l = 0; l < lanes; ++l) {
        in[l] = l < withSignal ? lines + 18 * l : silence;
        prev[l] = overlap + 18 * l;
    }
}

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
template <class Ops>
struct Wide {
    typename Ops::V even, odd;
};

template <class Ops>
ORVIX_IMDCT_LANES Wide<Ops> product(typename Ops::V a, typename Ops::V aOdd, typename Ops::V c) {
    return {Ops::mul(a, c), Ops::mul(aOdd, c)};
}

template <class Ops>
ORVIX_IMDCT_LANES Wide<Ops> plus(Wide<Ops> a, Wide<Ops> b) {
    return {Ops::add64(a.even, b.even), Ops::add64(a.odd, b.odd)};
}

template <class Ops>
ORVIX_IMDCT_LANES Wide<Ops> minus(Wide<Ops> a, Wide<Ops> b) {
    return {Ops::sub64(a.even, b.even), Ops::sub64(a.odd, b.odd)};
}

// (sum + 2^(Q-1)) >> Q of each lane's 64-bit sum, in its 32-bit lane (the low 32 bits of a
// logical and an arithmetic shift agree for Q <= 32).
template <class Ops, int Q>
ORVIX_IMDCT_LANES typename Ops::V rounded(Wide<Ops> s) {
    const typename Ops::V round = Ops::broadcast64(int64_t{1} << (Q - 1));
    return Ops::blendOdd(Ops::template shiftRight64<Q>(Ops::add64(s.even, round)),
                         Ops::template shiftLeft64<32 - Q>(Ops::add64(s.odd, round)));
}

// (d x c + 2^(Q-1)) >> Q in each lane with 64-bit products, as the scalar code rounds.
template <class Ops, int Q>
ORVIX_IMDCT_LANES typename Ops::V mulRoundBy(typename Ops::V d, int32_t c) {
    typename Ops::V factor = Ops::broadcast(c);
    return rounded<Ops, Q>(product<Ops>(d, Ops::high(d), factor));
}

// w_0 - w_2 + w_4 - w_6 + w_8: F_4, whose cosines are 1, -1, 1, -1, 1 and 0.
template <class Ops>
ORVIX_IMDCT_LANES typename Ops::V alternating(const typename Ops::V* w) {
    typename Ops::V s = Ops::sub(w[0], w[2]);
    s = Ops::add(s, Ops::sub(w[4], w[6]));
    return Ops::add(s, w[8]);
}

// F_n = sum_j w_j cos(pi (2n + 1) j / 18), n = 0..8, for both 9-point sums at once (they share
// every factor): the even and odd halves of each sum give F_n and F_(8-n) for n = 0..3.
template <class Ops>
ORVIX_IMDCT_LANES void cosine9Pair(const typename Ops::V* w, const typename Ops::V* v, typename Ops::V* f,
                                   typename Ops::V* g) {
    using V = typename Ops::V;
    V wOdd[9], vOdd[9];
    for (int j = 0; j < 9; ++j) wOdd[j] = Ops::high(w[j]), vOdd[j] = Ops::high(v[j]);
    const V unit = Ops::broadcast(1 << 30);
#pragma GCC unroll 4
    for (int n = 0; n < 4; ++n) {
        const int32_t* c = imdctCos9[n];
        Wide<Ops> evenW = product<Ops>(w[0], wOdd[0], unit), evenV = product<Ops>(v[0], vOdd[0], unit);
        Wide<Ops> oddW{Ops::zero(), Ops::zero()}, oddV = oddW;
#pragma GCC unroll 8
        for (int j = 1; j <= 8; ++j) {
            V cj = Ops::broadcast(c[j - 1]);
            if (j & 1) {
                oddW = plus<Ops>(oddW, product<Ops>(w[j], wOdd[j], cj));
                oddV = plus<Ops>(oddV, product<Ops>(v[j], vOdd[j], cj));
            } else {
                evenW = plus<Ops>(evenW, product<Ops>(w[j], wOdd[j], cj));
                evenV = plus<Ops>(evenV, product<Ops>(v[j], vOdd[j], cj));
            }
            // One sum after the other: the compiler would otherwise form every product of
            // all four sums first and spill most of them.
            Ops::keep(evenW.even, evenW.odd), Ops::keep(oddW.even, oddW.odd);
            Ops::keep(evenV.even, evenV.odd), Ops::keep(oddV.even, oddV.odd);
        }
        f[n] = rounded<Ops, 30>(plus<Ops>(evenW, oddW));
        f[8 - n] = rounded<Ops, 30>(minus<Ops>(evenW, oddW));
        g[n] = rounded<Ops, 30>(plus<Ops>(evenV, oddV));
        g[8 - n] = rounded<Ops, 30>(minus<Ops>(evenV, oddV));
    }
    f[4] = alternating<Ops>(w);
    g[4] = alternating<Ops>(v);
}

// Output i takes t(i + 9), t(26 - i) or t(i - 27) times its window factor, which holds the sign.
template <class Ops>
ORVIX_IMDCT_LANES typename Ops::V windowed(const typename Ops::V* t, const int32_t* win, int i) {
    int m = i < 9 ? i + 9 : i < 27 ? 26 - i : i - 27;
    return mulRoundBy<Ops, 29>(t[m], win[i]);
}

// The lines x of the lanes' subbands (18 vectors) with window windowType and the overlap in
// last (18 vectors): writes slot k's values at out + 32 k and leaves the new overlap in last.
template <class Ops>
ORVIX_IMDCT_LANES void transform(const typename Ops::V* x, uint32_t windowType, typename Ops::V* last, int32_t* out) {
    using V = typename Ops::V;
    // u_k = x_k + x_(k-1); the even u's, and the sums of neighbouring odd u's.
    V u[18], even[9], odd[9];
    u[0] = x[0];
    for (int k = 1; k < 18; ++k) u[k] = Ops::add(x[k], x[k - 1]);
    for (int j = 0; j < 9; ++j) {
        even[j] = u[2 * j];
        odd[j] = j == 0 ? u[1] : Ops::add(u[2 * j + 1], u[2 * j - 1]);
    }
    V e[9], s[9], t[18];
    cosine9Pair<Ops>(even, odd, e, s);
#pragma GCC unroll 9
    for (int n = 0; n < 9; ++n) {
        V o = mulRoundBy<Ops, 28>(s[n], imdctOddScale[n]);
        t[n] = Ops::add(e[n], o);
        t[17 - n] = Ops::sub(e[n], o);
    }
    const int32_t* win = imdctWindow[windowType == 3 ? 2 : windowType];
#pragma GCC unroll 18
    for (int slot = 0; slot < 18; ++slot) {
        V v = Ops::add(windowed<Ops>(t, win, slot), last[slot]);
        if (slot & 1) v = Ops::invertOdd(v);
        Ops::store(out + 32 * slot, v);
        last[slot] = windowed<Ops>(t, win, 18 + slot);
    }
}

}  // namespace imdctlanes
#endif
