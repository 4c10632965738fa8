/*
 * Unpacks the bit-packed side information of one frame into granule records. The header fixes the
 * size and field widths; the fields are then read strictly in stream order from a local copy,
 * since each read starts where the previous one stopped.
 */
#include "engine/side_info.h"

#include <cstring>

#include "decoder/bit_reader.h"
#include "decoder/status.h"

uint32_t sideInfoBytes(const FrameHeader* header) {
    bool mono = header->mode == 3;
    if (header->ID == 1) return mono ? 17 : 32;
    return mono ? 9 : 17;
}

namespace {

// Both window branches take 22 bits, so a granule is 59 bits in MPEG-1 and 63 in LSF whichever is
// chosen. MPEG-1 stereo gives 9 + 3 + 8 + 4 * 59 = 256 bits, the 32 bytes of sideInfoBytes.
int readGranule(BitReader& in, GranuleInfo* gi, bool mpeg1) {
    gi->part2_3_length = in.get(12);
    gi->big_values = in.get(9);
    gi->global_gain = in.get(8);
    gi->scalefac_compress = in.get(mpeg1 ? 4 : 9);
    gi->window_switching_flag = in.get(1);
    if (gi->window_switching_flag) {
        gi->block_type = in.get(2);
        if (gi->block_type == 0) return kBadFrame;
        gi->mixed_block_flag = in.get(1);
        gi->table_select[0] = in.get(5);
        gi->table_select[1] = in.get(5);
        for (auto& gain : gi->subblock_gain) gain = in.get(3);
        // The region counts are not in the stream here: 8 and 12 for pure short blocks, otherwise
        // 7 and 13. The third table_select keeps the caller's value.
        gi->region0_count = gi->block_type == 2 && gi->mixed_block_flag == 0 ? 8 : 7;
        gi->region1_count = 20 - gi->region0_count;
    } else {
        gi->block_type = 0;
        gi->mixed_block_flag = 0;
        for (auto& table : gi->table_select) table = in.get(5);
        gi->region0_count = in.get(4);
        gi->region1_count = in.get(3);
    }
    // LSF has no preflag bit, so the field stays as the caller cleared it.
    if (mpeg1) gi->preflag = in.get(1);
    gi->scalefac_scale = in.get(1);
    gi->count1table_select = in.get(1);
    return kDecodeOk;
}

}  // namespace

int parseSideInfo(uint8_t** framePtr, GranuleInfo granuleInfo[2][2], uint32_t* mainDataBegin,
                  uint32_t* privateBits, uint32_t scfsi[2][4], const FrameHeader* header) {
    // Checked first, because the sizes and widths below depend on these fields.
    if (header->mode > 3 || header->layer != 1 || header->ID > 1) return kBadFrame;
    uint32_t nch = header->mode == 3 ? 1 : 2;
    bool mpeg1 = header->ID == 1;
    uint32_t bytes = sideInfoBytes(header);
    // The reader looks a few bytes ahead: work on a padded copy of exactly the side information.
    uint8_t copy[40] = {};
    // At most 32 of the 40 bytes are filled, which leaves at least 8 zeros for the look-ahead.
    std::memcpy(copy, *framePtr, bytes);
    BitReader in{copy, 0};
    if (mpeg1) {
        *mainDataBegin = in.get(9);
        *privateBits = in.get(nch == 1 ? 5 : 3);
        for (uint32_t ch = 0; ch < nch; ++ch) {
            for (uint32_t band = 0; band < 4; ++band) scfsi[ch][band] = in.get(1);
        }
    } else {
        *mainDataBegin = in.get(8);
        *privateBits = in.get(nch == 1 ? 1 : 2);
    }
    uint32_t granules = mpeg1 ? 2 : 1;
    for (uint32_t gr = 0; gr < granules; ++gr) {
        for (uint32_t ch = 0; ch < nch; ++ch) {
            if (readGranule(in, &granuleInfo[gr][ch], mpeg1) != kDecodeOk) return kBadFrame;
        }
    }
    *framePtr += bytes;
    return kDecodeOk;
}
