#pragma once
// Short-block reordering for the hybrid filterbank.

#include <cstdint>

#include "decoder/stereo.h"

// Moves the requantized short-block lines of source (stream order) into dest so that each 18-line
// subband holds window 0's six lines, then window 1's, then window 2's; a mixed block's lines
// 0..35 pass unchanged. Clears each window's remaining slots up to subband ceil(count / 18).
void reorderShort(const int32_t* source, int32_t* dest, const uint16_t* shortStart, bool mixed,
                  const ShortBounds& bounds, uint32_t count);
