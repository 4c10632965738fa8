#pragma once
// Requantization: quantized integers to Q26 spectral values, sign(x) |x|^(4/3) 2^(-E/4) 2^26.

#include <cstdint>

constexpr int32_t kLargestQuantized = 8206;  // 15 plus 13 linbits

// Requantizes count lines from source to dest (the same buffer is allowed) with the exponent E
// in quarter steps of attenuation. Results are truncated toward zero and saturate at 2^31 - 1
// in magnitude. Returns 0, or -2 at a magnitude above 8206 (earlier lines are written).
int requantizeRun(const int32_t* source, int32_t* dest, uint32_t count, int32_t exponent);

// The same, line by line on any processor (requantizeRun uses vector instructions where the
// processor has them, with identical results).
int requantizeRunPortable(const int32_t* source, int32_t* dest, uint32_t count, int32_t exponent);

// |x|^(4/3) for 129 <= a <= 8206 as a mantissa m (below 2^31) and a shift s: a^(4/3) * 2^26
// = m * 2^(26 - 31 + ...) such that hi(F * m) >> (e - s) is the requantized value.
void largePower(uint32_t a, int32_t* mantissa, int32_t* shift);
