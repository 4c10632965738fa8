/*
 * Checks the side information, then unpacks the scale factors with the MPEG-1 or the LSF decoder
 * and ends the list with zeros. Because the checks come first, the decoders index their tables
 * without testing again, and a rejected call leaves the cursor and buffers untouched. Decoding
 * works on a BitReader made from the cursor, which is written back at the end.
 */
#include "decoder/scale_factors.h"

#include "decoder/status.h"
#include "decoder/tables.h"

namespace {

// Reads count values of width bits each into out, in stream order.
void readValues(BitReader& in, int8_t* out, uint32_t count, uint32_t width) {
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<int8_t>(in.get(width));
}

void decodeMpeg1(BitReader& in, int8_t* sf, const GranuleInfo* gi, const uint32_t* scfsi, uint32_t gr) {
    uint32_t slen1 = slen1Table[gi->scalefac_compress], slen2 = slen2Table[gi->scalefac_compress];
    if (gi->block_type == 2) {
        // A mixed block sends 8 long bands and three windows of short bands 3 to 5, 8 + 9 = 17
        // values; a pure short one sends 6 * 3 = 18.
        uint32_t first = gi->mixed_block_flag ? 17 : 18;
        readValues(in, sf, first, slen1);
        readValues(in, sf + first, 18, slen2);
        sf[first + 18] = sf[first + 19] = sf[first + 20] = 0;
        return;
    }
    static const uint8_t groupStart[5] = {0, 6, 11, 16, 21};
    for (uint32_t g = 0; g < 4; ++g) {
        // A skipped group takes no bits from the stream; the fixed groupStart offsets keep the
        // groups after it in place.
        if (gr == 1 && scfsi[g] == 1) continue;
        uint32_t width = g < 2 ? slen1 : slen2;
        uint32_t count = groupStart[g + 1] - groupStart[g];
        // One fetch for the whole group (at most 6 x 4 = 24 bits); lowest band first.
        uint32_t bits = in.get(count * width);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t shift = (count - 1 - i) * width;
            sf[groupStart[g] + i] = static_cast<int8_t>((bits >> shift) & bitMasks[width]);
        }
    }
    sf[21] = 0;
}

void decodeLsf(BitReader& in, int8_t* sf, GranuleInfo* gi, const FrameHeader* header, uint32_t ch) {
    uint32_t sfc = gi->scalefac_compress;
    bool intensityRight = header->mode == 1 && (header->mode_extension & 1) && ch == 1;
    uint32_t slen[4] = {0, 0, 0, 0};
    uint32_t row;
    uint32_t preflag = 0;
    if (!intensityRight) {
        if (sfc < 400) {
            // For example, sfc 217 gives the widths 13 / 5 = 2, 13 % 5 = 3, 9 >> 2 = 2 and 9 & 3 =
            // 1.
            slen[0] = (sfc >> 4) / 5, slen[1] = (sfc >> 4) % 5, slen[2] = (sfc & 15) >> 2, slen[3] = sfc & 3;
            row = 0;
        } else if (sfc < 500) {
            uint32_t x = sfc - 400;
            slen[0] = (x >> 2) / 5, slen[1] = (x >> 2) % 5, slen[2] = x & 3;
            row = 1;
        } else {
            uint32_t x = sfc - 500;
            slen[0] = x / 3, slen[1] = x % 3;
            row = 2;
            preflag = 1;
        }
    } else {
        // Bit 0 is the intensity scale, so only the bits above it select widths: sfc 200 gives i =
        // 100 and widths 2, 4, 4, 0.
        uint32_t i = sfc >> 1;
        if (i < 180) {
            slen[0] = i / 36, slen[1] = (i % 36) / 6, slen[2] = (i % 36) % 6;
            row = 3;
        } else if (i < 244) {
            uint32_t x = i - 180;
            slen[0] = (x & 63) >> 4, slen[1] = (x & 15) >> 2, slen[2] = x & 3;
            row = 4;
        } else {
            uint32_t x = i - 244;
            slen[0] = x / 3, slen[1] = x % 3;
            row = 5;
        }
    }
    uint32_t column = gi->block_type != 2 ? 0 : (gi->mixed_block_flag ? 2 : 1);
    const uint8_t* counts = partitionCounts[row][column];
    uint32_t n = 0;
    for (uint32_t p = 0; p < 4; ++p) {
        // The maximum depends on the partition's width, so it is marked by its sign here, while
        // the width is known: at width 3 a 7 is stored as -7.
        int32_t maximum = static_cast<int32_t>(bitMasks[slen[p]]);
        for (uint32_t i = 0; i < counts[p]; ++i) {
            int32_t v = static_cast<int32_t>(in.get(slen[p]));
            sf[n++] = static_cast<int8_t>(intensityRight && v == maximum ? -v : v);
        }
    }
    sf[n] = sf[n + 1] = sf[n + 2] = 0;
    // Written on every LSF call, so a value from an earlier granule cannot survive.
    gi->preflag = preflag;
}

}  // namespace

int decodeScaleFactors(BitCursor* cursor, int8_t* sf, GranuleInfo* gi, const uint32_t* scfsi,
                       const FrameHeader* header, uint32_t gr, uint32_t ch) {
    if (header->ID > 1 || gi->mixed_block_flag > 1 || gi->block_type > 3 || header->mode_extension > 3 || gr > 1 || ch > 1)
        return kBadFrame;
    if (header->ID == 1) {
        if (gi->scalefac_compress >= 16) return kBadFrame;
        // Short blocks do not use scfsi, so it is not checked for them.
        if (gi->block_type != 2) {
            for (int g = 0; g < 4; ++g) {
                if (scfsi[g] > 1) return kBadFrame;
            }
        }
    } else if (gi->scalefac_compress > 511) {
        return kBadFrame;
    }
    BitReader in = BitReader::at(*cursor);
    if (header->ID == 1) decodeMpeg1(in, sf, gi, scfsi, gr);
    else decodeLsf(in, sf, gi, header, ch);
    *cursor = in.cursor();
    return kDecodeOk;
}
