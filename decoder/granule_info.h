#pragma once
// The side information of one granule of one channel, 18 fields named as in the standard, in
// the order they are read from the stream.

#include <cstdint>

struct GranuleInfo {
    uint32_t part2_3_length;
    uint32_t big_values;
    uint32_t global_gain;
    uint32_t scalefac_compress;
    uint32_t window_switching_flag;
    uint32_t block_type;
    uint32_t mixed_block_flag;
    uint32_t table_select[3];
    uint32_t subblock_gain[3];
    uint32_t region0_count;
    uint32_t region1_count;
    uint32_t preflag;
    uint32_t scalefac_scale;
    uint32_t count1table_select;
};
static_assert(sizeof(GranuleInfo) == 72, "18 words");
