#pragma once
// The bit reservoir: the main data of the current frame behind the part of earlier frames it
// refers to, in one contiguous buffer the decoder reads granule after granule.

#include <cstdint>

inline constexpr uint32_t reservoirBytes = 65536;
// Zero bytes behind the reservoir. A damaged frame can put the cursor up to three granule parts
// of 512 bytes ahead of the one being decoded; its Huffman decoding stops one pair (47 bits)
// past the granule, and the reader looks 8 bytes ahead: 1550 bytes at most.
inline constexpr uint32_t reservoirGuardBytes = 4096;
inline constexpr uint32_t reservoirAllocBytes = reservoirBytes + reservoirGuardBytes;
inline constexpr uint32_t mainDataLimit = 8192;  // sizes valid streams stay below

inline constexpr int mainDataComplete = 0;
inline constexpr int mainDataMissing = 1;  // main_data_begin reaches back beyond the reservoir

// Appends the current frame's main data (`frameMainDataBytes` at `framePtr`) to `reservoir` and
// puts the cursor (`mainDataPtr`, `mainDataBit`) `mainDataBegin` bytes before it, compacting
// when the buffer would overflow. Returns mainDataComplete; mainDataMissing when the reservoir
// holds fewer than `mainDataBegin` bytes (the cursor is then at its start and the data are
// appended all the same); or -2 for sizes of 8192 and more, leaving the reservoir untouched.
int assembleMainData();
