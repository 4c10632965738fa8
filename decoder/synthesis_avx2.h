#pragma once
// The polyphase synthesis of a granule with AVX2: the same sums and roundings as the portable
// slot-by-slot form, so the samples and the history are identical. Only for processors that have
// AVX2; the arguments are those of polyphaseGranule().

#include <cstdint>

#if defined(__x86_64__)
int polyphaseGranuleAvx2(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot, uint32_t nch);
#endif
