#pragma once
// The matrixing DCT of the polyphase synthesis with AVX2: the same butterflies, factors and
// roundings as dct32(), so the results are identical. Only for processors that have AVX2.

#include <cstdint>

#if defined(__x86_64__)
void dct32Avx2(int32_t* samples, int32_t* history, uint32_t slot);
// Two transforms at once (the two channels of a slot), each into its 64-word history place.
void dct32PairAvx2(int32_t* samples0, int32_t* v0, int32_t* samples1, int32_t* v1);
#endif
