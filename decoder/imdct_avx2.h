#pragma once
// The long inverse MDCT with overlap-add for eight subbands at once with AVX2, one subband per
// 32-bit lane: the same products and roundings as imdctLong() followed by overlapAdd(), so the
// results are identical. Only for processors that have AVX2.

#include <cstdint>

#if defined(__x86_64__)
// Subbands sb0 .. sb0 + 7 (sb0 a multiple of 8) of a long-block granule: lines, overlap and out
// point at subband sb0's 18 lines, its 18 overlap values and its column of the [slot][subband]
// output. Lanes below withSignal transform their lines with window windowType (0, 1 or 3), the
// others count as silent (their lines are not read). Every lane adds its overlap, keeps the new
// second half there and writes its 18 slots; odd subbands change sign at odd slots.
void imdctLongEightAvx2(const int32_t* lines, uint32_t withSignal, uint32_t windowType, int32_t* overlap, int32_t* out);
#endif
