#pragma once
// The polyphase synthesis of a granule with AVX2: the same sums and roundings as the portable
// slot-by-slot form, so the samples and the history are identical. Only for processors that have
// AVX2; the arguments are those of polyphaseGranule().

#include <cstdint>

#if defined(__x86_64__)
int polyphaseGranuleAvx2(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                         uint32_t nch);

// The windows of `count` consecutive slots of nch channels into their 32 x nch samples at out
// (channels interleaved): newest[ch] is the first slot's row in a straight run of rows, the 15
// rows before each slot's row its older ones (kHistoryWordsPerSlot words apart, oldest first).
using WindowSlots = void (*)(const int32_t* const* newest, uint32_t nch, uint32_t count, int16_t* out);

// The matrixing of eight slots at once: samples[i] into history row rows[i] (as dct32EightAvx2).
using Transforms = void (*)(const int32_t* const* samples, int32_t* const* rows);

// polyphaseGranuleAvx2 with its windows from windowSlots and its transforms from transforms, for
// the wider kernels.
int polyphaseGranuleWith(WindowSlots windowSlots, Transforms transforms, int32_t* const* samples, int16_t* out,
                         int32_t* const* history, uint32_t* synthSlot, uint32_t nch);
#endif
