#pragma once
// Inverse MDCTs of one subband, at a quarter of the standard's amplitude (Q26 in, Q24 out).

#include <cstdint>

// 18 lines to 36 windowed values; windowType 0 (normal), 1 (start) or 3 (stop).
// Agrees with the defining sum within about 14 units of Q24.
void imdctLong(const int32_t* in, int32_t* out, uint32_t windowType);

// 18 lines in window-group layout (window 0's six lines, then 1's, then 2's) to 36 values: the
// three windowed 12-point transforms overlapped at 6, 12 and 18; values 0..5 and 30..35 are 0.
void imdctShort(const int32_t* in, int32_t* out);

// The first step of the long transform: u_k = x_k + x_(k-1), split into the even u's and the
// sums of neighbouring odd u's that the two 9-point cosine sums take.
inline void imdctInputSums(const int32_t* in, int32_t* even, int32_t* odd) {
    int32_t u[18];
    u[0] = in[0];
    for (int k = 1; k < 18; ++k) u[k] = in[k] + in[k - 1];
    for (int j = 0; j < 9; ++j) {
        even[j] = u[2 * j];
        odd[j] = j == 0 ? u[1] : u[2 * j + 1] + u[2 * j - 1];
    }
}
