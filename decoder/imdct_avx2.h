#pragma once
// The long inverse MDCT of one subband with AVX2, fused with its overlap-add: the same products
// and roundings as imdctLong() followed by overlapAdd(), so the results are identical. Only for
// processors that have AVX2.

#include <cstdint>

#if defined(__x86_64__)
void imdctLongOverlapAvx2(const int32_t* in, uint32_t windowType, int32_t* prev, int32_t* column, bool invert);
#endif
