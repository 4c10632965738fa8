#include "decoder/requantize.h"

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

int requantizeRun(const int32_t* source, int32_t* dest, uint32_t count, int32_t exponent) {
    int32_t e = exponent >> 2;  // floor, also for the negative exponents of very loud granules
    uint32_t f = static_cast<uint32_t>(exponent) & 3;
    int32_t fraction = quarterPower[f];
    const uint32_t* small = smallPower[f];
    // Magnitudes up to 15, by far the most frequent, come from a table made once per run:
    // 1..3 shifted by e + 2 (at most 31), 4..15 by e - 1.
    int32_t smallShift = e + 2 < 31 ? e + 2 : 31;
    int32_t table[16];
    table[0] = 0;
    for (uint32_t a = 1; a < 4; ++a) table[a] = shiftSaturating(small[a], smallShift);
    for (uint32_t a = 4; a < 16; ++a) table[a] = shiftSaturating(small[a], e - 1);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t x = source[i];
        int32_t sign = x >> 31;
        uint32_t a = static_cast<uint32_t>((x ^ sign) - sign);
        int32_t v;
        if (a < 16) {
            v = table[a];
        } else if (a <= 128) {
            int32_t m = hi(fraction, static_cast<int32_t>(mediumPower[a - 16]));
            v = shiftSaturating(static_cast<uint32_t>(m), a < 64 ? e - 4 : e - 6);
        } else if (a <= static_cast<uint32_t>(kLargestQuantized)) {
            int32_t m, s;
            largePower(a, &m, &s);
            v = shiftSaturating(static_cast<uint32_t>(hi(fraction, m)), e - s);
        } else {
            return kBadFrame;
        }
        dest[i] = (v ^ sign) - sign;
    }
    return kDecodeOk;
}
