#pragma once
// The long inverse MDCT with overlap-add for sixteen subbands at once with AVX-512, one subband
// per 32-bit lane: the same products and roundings as imdctLong() followed by overlapAdd(), so
// the results are identical. Only for processors that have AVX-512F (chosen with AVX-512 BW).

#include <cstdint>

#if defined(__x86_64__)
// As imdctLongEightAvx2() for subbands sb0 .. sb0 + 15 (sb0 a multiple of 16).
void imdctLongSixteenAvx512(const int32_t* lines, uint32_t withSignal, uint32_t windowType, int32_t* overlap,
                            int32_t* out);
#endif
