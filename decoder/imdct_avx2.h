#pragma once
// The long inverse MDCT with AVX2: the same products and roundings as imdctLong(), so the
// results are identical. Only for processors that have AVX2.

#include <cstdint>

#if defined(__x86_64__)
void imdctLongAvx2(const int32_t* in, int32_t* out, uint32_t windowType);
#endif
