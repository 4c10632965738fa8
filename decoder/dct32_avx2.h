#pragma once
// The matrixing DCT of the polyphase synthesis with AVX2: the same butterflies, factors and
// roundings as dct32(), so the results are identical. Only for processors that have AVX2.

#include <cstdint>

#if defined(__x86_64__)
// The slot's samples (scratch) into a history row (decoder/synth_history.h).
void dct32Avx2(int32_t* samples, int32_t* row);
// Two transforms at once (the two channels of a slot), each into its row.
void dct32PairAvx2(int32_t* samples0, int32_t* row0, int32_t* samples1, int32_t* row1);
#endif
