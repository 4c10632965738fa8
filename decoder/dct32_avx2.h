#pragma once
// The matrixing DCT of the polyphase synthesis with AVX2, eight transforms at once: the same
// butterflies, factors and roundings as dct32(), so the results are identical. Only for
// processors that have AVX2 (or AVX-512F).

#include <cstdint>

#if defined(__x86_64__)
// Transforms the 32 samples at samples[i] into the history row rows[i] (decoder/synth_history.h)
// for i = 0..7; the samples are left as they are.
void dct32EightAvx2(const int32_t* const* samples, int32_t* const* rows);
// The same for processors with AVX-512F, with 512-bit stores.
void dct32EightAvx512(const int32_t* const* samples, int32_t* const* rows);
#endif
