#pragma once
// Scale factors of one granule and channel, MPEG-1 and LSF.

#include <cstdint>

#include "decoder/bit_reader.h"
#include "decoder/frame_header.h"
#include "decoder/granule_info.h"

// Reads the channel's scale factors into sf (40 signed bytes, layout by block kind) and moves
// the cursor past them. MPEG-1 granule 1 keeps granule 0's values of every group whose scfsi
// bit is set (sf is the same buffer for both granules). LSF writes the granule's preflag and
// stores an intensity-right value at its maximum negated. Returns 0, or -2 for side information
// out of range (checked before a bit is read).
int decodeScaleFactors(BitCursor* cursor, int8_t* sf, GranuleInfo* gi, const uint32_t* scfsi,
                       const FrameHeader* header, uint32_t gr, uint32_t ch);
