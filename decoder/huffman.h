#pragma once
// Huffman decoding of one granule and channel: the big-value regions and the count1 region.

#include <cstdint>

#include "decoder/bit_reader.h"
#include "decoder/frame_header.h"
#include "decoder/granule_info.h"

// Decodes the 576 quantized lines of the channel into spectrum and their non-zero count (last
// non-zero line + 1). bitsAvailable is part2_3_length minus the scale-factor bits; the cursor
// ends exactly bitsAvailable bits after where it started. Returns 0, or -2 for side information
// out of range or big-value regions that need more bits than the granule holds.
int decodeHuffman(BitCursor* cursor, int32_t* spectrum, uint32_t* nonZeroCount, const GranuleInfo* gi,
                  const FrameHeader* header, int32_t bitsAvailable);

// Decodes count lines (even) with table number table (0..31) and returns the position after them.
// Stops early, leaving the rest unwritten, once the reader is past in.limit. The faster kernel
// where the processor allows it (decoder/huffman_wide.h), else the portable one.
int32_t* decodeBigValues(BitReader& in, uint32_t table, int32_t* out, uint32_t count);

// The portable kernel, from the two-level tables: the same results.
int32_t* decodeBigValuesPortable(BitReader& in, uint32_t table, int32_t* out, uint32_t count);

// Decodes quadruples from firstLine while bits are left and a whole quadruple fits below line
// 576; a quadruple that overruns bitsLeft is dropped. Clears the lines above the last one
// decoded and returns the non-zero count of the whole spectrum. The reader's position is left
// after the last quadruple read; the caller places it at the granule's end.
// The faster kernel where the processor allows it, else the portable one (the same results).
uint32_t decodeCount1(BitReader& in, uint32_t tableSelect, int32_t* spectrum, uint32_t firstLine, int32_t bitsLeft);
uint32_t decodeCount1Portable(BitReader& in, uint32_t tableSelect, int32_t* spectrum, uint32_t firstLine,
                              int32_t bitsLeft);
