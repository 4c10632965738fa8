#pragma once
// Requantization, joint stereo and short-block reordering of one granule.

#include <cstdint>

#include "decoder/frame_header.h"
#include "decoder/granule_info.h"

// spectrum holds both channels' Huffman integers (576 lines each, consecutive); gi points to
// channel 0's side information of the granule, channel 1's follows it. Leaves 576 Q26 lines per
// channel (short blocks reordered) and in counts a bound on the lines the filterbank must read.
// spare is one more 576-line buffer whose contents are meaningless afterwards.
// Returns 0, or -2 for out-of-range side information, channels of a joint-stereo granule that
// differ in block type, magnitudes above 8206 or an MPEG-1 intensity position above 7.
int dequantizeGranule(int32_t spectrum[2][576], uint32_t counts[2], const int8_t scaleFactors[2][40],
                      const GranuleInfo* gi, const FrameHeader* header, int32_t* spare);
