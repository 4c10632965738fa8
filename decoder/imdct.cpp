#include "decoder/imdct.h"

#include "decoder/tables.h"

namespace {

inline int64_t mul(int32_t a, int32_t b) { return static_cast<int64_t>(a) * b; }

inline int32_t round30(int64_t v) { return static_cast<int32_t>((v + (1 << 29)) >> 30); }

inline int32_t windowed(int32_t v, int32_t w) { return static_cast<int32_t>((mul(v, w) + (1 << 28)) >> 29); }

// F_n = sum_j w_j cos(pi (2n + 1) j / 18), n = 0..8, from the even and odd halves of the sum.
void cosine9(const int32_t* w, int32_t* f) {
    for (int n = 0; n < 4; ++n) {
        const int32_t* c = imdctCos9[n];
        int64_t even = (static_cast<int64_t>(w[0]) << 30) + mul(w[2], c[1]) + mul(w[4], c[3]) + mul(w[6], c[5]) +
                       mul(w[8], c[7]);
        int64_t odd = mul(w[1], c[0]) + mul(w[3], c[2]) + mul(w[5], c[4]) + mul(w[7], c[6]);
        f[n] = round30(even + odd);
        f[8 - n] = round30(even - odd);
    }
    f[4] = w[0] - w[2] + w[4] - w[6] + w[8];
}

}  // namespace

void imdctLong(const int32_t* in, int32_t* out, uint32_t windowType) {
    // The 36-point transform is a DCT-IV of 18 points folded out; the DCT-IV is a DCT-III of
    // the pairwise sums u_k = x_k + x_(k-1), scaled per output by 1 / (2 cos(pi (2m + 1) / 72)),
    // and that DCT-III splits into two 9-point cosine sums (the odd one over sums of odd u's).
    int32_t even[9], odd[9];
    imdctInputSums(in, even, odd);
    int32_t e[9], s[9];
    cosine9(even, e);
    cosine9(odd, s);
    int32_t t[18];
    for (int n = 0; n < 9; ++n) {
        int32_t o = static_cast<int32_t>((mul(s[n], imdctOddScale[n]) + (1 << 27)) >> 28);
        t[n] = e[n] + o;
        t[17 - n] = e[n] - o;
    }
    // Output i takes DCT-IV value i + 9, 26 - i or i - 27; the window holds the sign.
    const int32_t* win = imdctWindow[windowType == 3 ? 2 : windowType];
    for (int i = 0; i < 9; ++i) out[i] = windowed(t[i + 9], win[i]);
    for (int i = 9; i < 27; ++i) out[i] = windowed(t[26 - i], win[i]);
    for (int i = 27; i < 36; ++i) out[i] = windowed(t[i - 27], win[i]);
}

void imdctShort(const int32_t* in, int32_t* out) {
    for (int i = 0; i < 6; ++i) out[i] = out[30 + i] = 0;
    for (int i = 6; i < 30; ++i) out[i] = 0;
    for (int w = 0; w < 3; ++w) {
        const int32_t* x = in + 6 * w;
        int32_t z[6];
        for (int n = 0; n < 6; ++n) {
            const int32_t* c = imdctShortCos + 6 * n;
            int64_t sum = 0;
            for (int k = 0; k < 6; ++k) sum += mul(x[k], c[k]);
            z[n] = round30(sum);
        }
        // 12 outputs of the window from the six DCT-IV values, windowed and quartered.
        int32_t* y = out + 6 + 6 * w;
        for (int i = 0; i < 12; ++i) {
            int32_t v = i < 3 ? z[i + 3] : (i < 9 ? -z[8 - i] : -z[i - 9]);
            y[i] += static_cast<int32_t>((mul(v, shortWindow[i]) + (int64_t{1} << 32)) >> 33);
        }
    }
}
