#include "decoder/requantize.h"

#include "decoder/kernel_choice.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "decoder/status.h"
#include "decoder/tables.h"

namespace {

constexpr int32_t kSaturated = 0x7FFFFFFF;

inline int32_t hi(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 32);
}

// v (non-negative, below 2^31) shifted right by s, or left by -s with saturation.
inline int32_t shiftSaturating(uint32_t v, int32_t s) {
    if (s >= 0) return s > 31 ? 0 : static_cast<int32_t>(v >> s);
    if (v == 0) return 0;
    if (s < -31 || v > (0x7FFFFFFFu >> -s)) return kSaturated;
    return static_cast<int32_t>(v << -s);
}

}  // namespace

void largePower(uint32_t a, int32_t* mantissa, int32_t* shift) {
    // Normalise a * 2^17 into [2^30, 2^31); k counts the octaves left.
    uint32_t n = a << 17;
    int k = 6;
    if (n < (1u << 27)) n <<= 4, k -= 4;
    if (n < (1u << 29)) n <<= 2, k -= 2;
    if (n < (1u << 30)) n <<= 1, k -= 1;
    int32_t t = static_cast<int32_t>(n);
    int32_t p = 0;
    for (int i = 0; i < 7; ++i) p = hi(t, p + largePowerPoly[i]);
    p = (p + largePowerPoly[7]) * 16;
    *mantissa = hi(largePowerMantissa[k], p) * 2;
    *shift = 27 - static_cast<int32_t>(largePowerShift[k]);
}

namespace {

struct RunScale {
    int32_t e;  // whole octaves of attenuation (floor of E / 4)
    int32_t fraction;  // 2^(-f/4), Q31
    int32_t table[16];  // the results for magnitudes 0..15
};

// 1..3 shifted by e + 2 (at most 31), 4..15 by e - 1: the magnitudes up to 15, by far the most
// frequent, come from this table made once per run.
void prepareRun(RunScale& r, int32_t exponent) {
    r.e = exponent >> 2;  // floor, also for the negative exponents of very loud granules
    uint32_t f = static_cast<uint32_t>(exponent) & 3;
    r.fraction = quarterPower[f];
    const uint32_t* small = smallPower[f];
    int32_t smallShift = r.e + 2 < 31 ? r.e + 2 : 31;
    r.table[0] = 0;
    for (uint32_t a = 1; a < 4; ++a) r.table[a] = shiftSaturating(small[a], smallShift);
    for (uint32_t a = 4; a < 16; ++a) r.table[a] = shiftSaturating(small[a], r.e - 1);
}

// One line of any magnitude; false for a magnitude above 8206.
inline bool requantizeLine(const RunScale& r, int32_t x, int32_t* out) {
    int32_t sign = x >> 31;
    uint32_t a = static_cast<uint32_t>((x ^ sign) - sign);
    int32_t v;
    if (a < 16) {
        v = r.table[a];
    } else if (a <= 128) {
        int32_t m = hi(r.fraction, static_cast<int32_t>(mediumPower[a - 16]));
        v = shiftSaturating(static_cast<uint32_t>(m), a < 64 ? r.e - 4 : r.e - 6);
    } else if (a <= static_cast<uint32_t>(kLargestQuantized)) {
        int32_t m, s;
        largePower(a, &m, &s);
        v = shiftSaturating(static_cast<uint32_t>(hi(r.fraction, m)), r.e - s);
    } else {
        return false;
    }
    *out = (v ^ sign) - sign;
    return true;
}

}  // namespace

int requantizeRunPortable(const int32_t* source, int32_t* dest, uint32_t count, int32_t exponent) {
    RunScale r;
    prepareRun(r, exponent);
    for (uint32_t i = 0; i < count; ++i) {
        if (!requantizeLine(r, source[i], dest + i)) return kBadFrame;
    }
    return kDecodeOk;
}

namespace {

#if defined(__x86_64__)
// Eight lines at a time: the table lookup is two in-register permutations, the sign one
// instruction; groups holding a magnitude of 16 or more take the line-by-line path.
// The run's table of results for magnitudes 0..15 in two registers, and in r for the lines that
// go one by one. Whenever no shift goes left (e >= 1, nearly always) the shifts are done in
// the vector unit and the table is stored whole: built value by value it would have to be
// read back through eight separate stores, which stalls every run.
__attribute__((target("avx2"))) void prepareRunAvx2(RunScale& r, int32_t exponent, __m256i* low, __m256i* high) {
    int32_t e = exponent >> 2;
    if (e < 1) {
        prepareRun(r, exponent);
        *low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.table));
        *high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.table + 8));
        return;
    }
    uint32_t f = static_cast<uint32_t>(exponent) & 3;
    r.e = e;
    r.fraction = quarterPower[f];
    int32_t smallShift = e + 2 < 31 ? e + 2 : 31;
    const __m256i* small = reinterpret_cast<const __m256i*>(smallPower[f]);
    *low = _mm256_srlv_epi32(_mm256_loadu_si256(small),
                             _mm256_setr_epi32(0, smallShift, smallShift, smallShift, e - 1, e - 1, e - 1, e - 1));
    *high = _mm256_srlv_epi32(_mm256_loadu_si256(small + 1), _mm256_set1_epi32(e - 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.table), *low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.table + 8), *high);
}

// Stores the eight lines of v, or the first n of them (n < 8) with a mask. Plain stores where
// they can be: what the stereo step reads next cannot be passed on from masked stores.
__attribute__((target("avx2"))) inline void storeLines(int32_t* dest, __m256i v, uint32_t n, __m256i mask) {
    if (n == 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), v);
    else _mm256_maskstore_epi32(dest, mask, v);
}

__attribute__((target("avx2"))) int requantizeAvx2(const int32_t* source, int32_t* dest, uint32_t count, int32_t exponent) {
    RunScale r;
    __m256i low, high;
    prepareRunAvx2(r, exponent, &low, &high);
    const __m256i seven = _mm256_set1_epi32(7), fifteen = _mm256_set1_epi32(15);
    for (uint32_t i = 0; i < count; i += 8) {
        uint32_t n = count - i < 8 ? count - i : 8;
        __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(n)),
                                          _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        __m256i x = n == 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i))
                           : _mm256_maskload_epi32(source + i, mask);
        __m256i a = _mm256_abs_epi32(x);
        if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(a, fifteen))) {
            for (uint32_t k = 0; k < n; ++k) {
                if (!requantizeLine(r, source[i + k], dest + i + k)) return kBadFrame;
            }
            continue;
        }
        __m256i v = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, a), _mm256_permutevar8x32_epi32(high, a),
                                       _mm256_cmpgt_epi32(a, seven));
        storeLines(dest + i, _mm256_sign_epi32(v, x), n, mask);
    }
    return kDecodeOk;
}
#endif

using Requantizer = int (*)(const int32_t*, int32_t*, uint32_t, int32_t);

const Requantizer requantizer = ORVIX_AVX2_OR(requantizeAvx2, requantizeRunPortable);

}  // namespace

int requantizeRun(const int32_t* source, int32_t* dest, uint32_t count, int32_t exponent) {
    return requantizer(source, dest, count, exponent);
}
