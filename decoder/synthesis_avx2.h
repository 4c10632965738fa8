#pragma once
// The polyphase synthesis of a granule with AVX2: the same sums and roundings as the portable
// slot-by-slot form, so the samples and the history are identical. Only for processors that have
// AVX2; the arguments are those of polyphaseGranule().

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>

int polyphaseGranuleAvx2(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot, uint32_t nch);

// The exact 64-bit sums of the window for one slot: direct[c] lane l is output 4c + l,
// mirror[c] lane l output 32 - 4c - l (mirror[0] lane 0: output 16).
struct SlotSums {
    __m256i direct[4], mirror[4];
};

// The window sums of one slot for nch channels: newest[ch] is the slot's row in a straight run
// of rows, the 15 before it at fixed distances (kHistoryWordsPerSlot words apart, oldest first).
using WindowSums = void (*)(const int32_t* const* newest, uint32_t nch, SlotSums* sums);

// polyphaseGranuleAvx2 with its window sums from windowSums, for the wider kernels.
int polyphaseGranuleWith(WindowSums windowSums, int32_t* const* samples, int16_t* out, int32_t* const* history,
                         uint32_t* synthSlot, uint32_t nch);
#endif
