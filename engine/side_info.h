#pragma once
// The side information of a Layer III frame.

#include <cstdint>

#include "decoder/frame_header.h"
#include "decoder/granule_info.h"

// Reads the side information at *framePtr into granuleInfo ([granule][channel]; the caller
// clears the records first), mainDataBegin, privateBits and (MPEG-1) scfsi, and moves *framePtr
// to the frame's main data (17 or 32 bytes on for MPEG-1 mono or stereo, 9 or 17 for LSF).
// Returns 0, or -2 for a header that is not Layer III or a window-switching granule with
// block_type 0 (the 0 is stored).
int parseSideInfo(uint8_t** framePtr, GranuleInfo granuleInfo[2][2], uint32_t* mainDataBegin,
                  uint32_t* privateBits, uint32_t scfsi[2][4], const FrameHeader* header);

// Bytes of side information for a header.
uint32_t sideInfoBytes(const FrameHeader* header);
