#pragma once
// The polyphase synthesis of a granule with AVX-512: as polyphaseGranuleAvx2, with the window
// of both channels in 512-bit vectors that share each coefficient load, rounded, clipped and
// interleaved there too. Only for processors that have AVX-512 F and BW; the arguments are those
// of polyphaseGranule().

#include <cstdint>

#if defined(__x86_64__)
int polyphaseGranuleAvx512(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                           uint32_t nch);
#endif
