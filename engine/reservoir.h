#pragma once
// The bit reservoir: the main data of the current frame behind the part of earlier frames it
// refers to, in one contiguous buffer the decoder reads granule after granule.

#include <cstdint>

inline constexpr uint32_t reservoirBytes = 65536;
// Zero bytes behind the reservoir. A damaged granule can make the decoder read past the data:
// three granule parts of at most 512 bytes ahead of the last one, whose big values can take up
// to 288 x 47 bits (1692 bytes), and the reader's 8-byte look-ahead: 3244 bytes at most.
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
