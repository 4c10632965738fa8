/*
 * Turns one granule's Huffman integers into scaled spectral lines, with stereo decoding and
 * short-block reordering, in a fixed order. Side information is checked first, since later steps
 * index tables with it. Stereo marking then sets a per-band bias, which requantization adds to
 * each band's exponent. The stereo pass works on the scaled lines, and reordering brings
 * short-block channels back into spectrum. A failure midway leaves the spectrum partly converted.
 */
#include "decoder/dequantize.h"

#include "decoder/reorder.h"
#include "decoder/requantize.h"
#include "decoder/status.h"
#include "decoder/stereo.h"
#include "decoder/tables.h"

namespace {

// Both counts are checked even for a single channel, so counts[1] must hold a valid value there
// too. Joint stereo needs equal block types because later steps let channel 0's type decide for
// both.
bool validGranule(const uint32_t counts[2], const GranuleInfo* gi, const FrameHeader* h, uint32_t nch) {
    if (counts[0] > 576 || counts[1] > 576 || h->ID > 1 || h->sampling_frequency > 2 || h->mode > 3 ||
        h->mode_extension > 3)
        return false;
    if (h->mode == 1 && h->mode_extension != 0 &&
        (gi[0].block_type != gi[1].block_type || gi[0].mixed_block_flag != gi[1].mixed_block_flag))
        return false;
    for (uint32_t ch = 0; ch < nch; ++ch) {
        const GranuleInfo& g = gi[ch];
        if (g.block_type > 3 || g.mixed_block_flag > 1 || g.global_gain > 255 || g.scalefac_scale > 1 || g.preflag > 1)
            return false;
    }
    return true;
}

// The result is in quarter powers of two, and a negative scale factor counts by its magnitude.
// With sf 3, extra 2 and scalefac_scale 1 it is 5 << 2 = 20.
inline int32_t scaleStep(int8_t sf, uint32_t extra, const GranuleInfo& g) {
    int32_t magnitude = sf < 0 ? -sf : sf;
    return (magnitude + static_cast<int32_t>(extra)) << (1 + g.scalefac_scale);
}

// Requantizes the long bands of one channel while they start below endLine.
int requantizeLong(const int32_t* source, int32_t* dest, const GranuleInfo& g, const int8_t* sf,
                   const uint8_t* bias, const uint16_t* longStart, uint32_t endLine) {
    int32_t base = 210 - static_cast<int32_t>(g.global_gain);
    // A band that starts below endLine is scaled to its end, even past endLine; an endLine of 0
    // leaves dest untouched.
    for (uint32_t b = 0; b < 22 && longStart[b] < endLine; ++b) {
        int32_t e = base + bias[b] + scaleStep(sf[b], g.preflag ? pretab[b] : 0, g);
        uint32_t start = longStart[b];
        if (requantizeRun(source + start, dest + start, longStart[b + 1] - start, e) != 0) return kBadFrame;
    }
    return kDecodeOk;
}

// Requantizes the short bands of one channel up to each window's bound.
int requantizeShort(const int32_t* source, int32_t* dest, const GranuleInfo& g, const int8_t* sf,
                    const uint8_t* bias, const uint16_t* shortStart, const ShortBounds& sb) {
    int32_t base = 210 - static_cast<int32_t>(g.global_gain);
    for (uint32_t w = 0; w < 3; ++w) {
        int32_t windowBase = base + 8 * static_cast<int32_t>(g.subblock_gain[w]);
        for (uint32_t b = sb.first; b < sb.bound[w]; ++b) {
            // Scale factors and bias run band by band with the windows interleaved, after the long
            // ones: in a mixed MPEG-1 block, band 4 of window 1 has index 8 + 3 + 1 = 12.
            uint32_t index = sb.nlong + 3 * (b - sb.first) + w;
            int32_t e = windowBase + bias[index] + scaleStep(sf[index], 0, g);
            uint32_t start = shortStart[b], width = shortStart[b + 1] - start;
            // A band holds its three windows one after another: with start 12 and width 4, window
            // 2 is at 36 + 8 = 44.
            uint32_t at = 3 * start + w * width;
            if (requantizeRun(source + at, dest + at, width, e) != 0) return kBadFrame;
        }
    }
    return kDecodeOk;
}

}  // namespace

int dequantizeGranule(int32_t spectrum[2][576], uint32_t counts[2], const int8_t scaleFactors[2][40],
                      const GranuleInfo* gi, const FrameHeader* header, int32_t* spare) {
    uint32_t nch = header->mode == 3 ? 1 : 2;
    if (!validGranule(counts, gi, header, nch)) return kBadFrame;
    uint32_t row = header->sampling_frequency + 3 * header->ID;
    const uint16_t* longStart = longBandStart[row];
    const uint16_t* shortStart = shortBandStart[row];
    StereoPlan plan{};
    plan.id = header->ID;
    plan.ms = header->mode == 1 && (header->mode_extension & 2);
    plan.is = header->mode == 1 && (header->mode_extension & 1);
    plan.intensityScale = gi[1].scalefac_compress & 1;

    ShortBounds sb[2]{};
    bool isShort[2], isMixed[2];
    for (uint32_t ch = 0; ch < nch; ++ch) {
        isShort[ch] = gi[ch].block_type == 2;
        isMixed[ch] = isShort[ch] && gi[ch].mixed_block_flag == 1;
        if (!isShort[ch]) continue;
        sb[ch].first = isMixed[ch] ? 3 : 0;
        sb[ch].nlong = isMixed[ch] ? (header->ID == 1 ? 8 : 6) : 0;
        scanShortBands(spectrum[ch], &sb[ch], shortStart, counts[ch]);
    }

    uint8_t bias[2][40] = {};
    bool joint = plan.ms || plan.is;
    if (joint) {
        if (!isShort[0] || isMixed[0]) markStereoLong(&plan, bias, counts, scaleFactors[1], longStart, isMixed[0]);
        if (isShort[0]) {
            markStereoShort(&plan, bias, sb[0], sb[1], scaleFactors[1]);
            for (uint32_t w = 0; w < 3; ++w) {
                uint32_t larger = sb[0].bound[w] > sb[1].bound[w] ? sb[0].bound[w] : sb[1].bound[w];
                // With one bound per window for the pair, both channels are scaled in every band
                // the short stereo pass covers.
                sb[0].bound[w] = sb[1].bound[w] = larger;
            }
        }
    }

    // Short-block channels go to the spare buffer, whose place their own buffer then takes.
    int32_t* dest[2] = {spectrum[0], spectrum[1]};
    int32_t* free = spare;
    for (uint32_t ch = 0; ch < nch; ++ch) {
        const GranuleInfo& g = gi[ch];
        if (isShort[ch]) {
            dest[ch] = free;
            // Channel 0's integers are already scaled when its buffer is given away. With two
            // short channels, 0 goes to spare and 1 to spectrum[0]; a long channel is scaled in
            // place.
            free = spectrum[ch];
            if (isMixed[ch] && requantizeLong(spectrum[ch], dest[ch], g, scaleFactors[ch], bias[ch], longStart, 36) != 0)
                return kBadFrame;
            if (requantizeShort(spectrum[ch], dest[ch], g, scaleFactors[ch], bias[ch], shortStart, sb[ch]) != 0)
                return kBadFrame;
        } else if (requantizeLong(spectrum[ch], dest[ch], g, scaleFactors[ch], bias[ch], longStart, counts[ch]) != 0) {
            return kBadFrame;
        }
    }

    if (joint) {
        if (!isShort[0] || isMixed[0]) {
            uint32_t endLine = isMixed[0] ? (counts[0] < 36 ? counts[0] : 36) : counts[0];
            if (!isMixed[0]) counts[0] = counts[1] = counts[0] > counts[1] ? counts[0] : counts[1];
            if (stereoLong(dest[0], dest[1], plan, scaleFactors[1], longStart, endLine) != 0) return kBadFrame;
        }
        if (isShort[0]) {
            if (stereoShort(dest[0], dest[1], plan, scaleFactors[1], shortStart, sb[0]) != 0) return kBadFrame;
            uint32_t bound = sb[0].lineBound > sb[1].lineBound ? sb[0].lineBound : sb[1].lineBound;
            // lineBound counts the lines of one window, and three windows share the range: 20
            // gives 60.
            counts[0] = counts[1] = 3 * bound;
        }
    } else {
        for (uint32_t ch = 0; ch < nch; ++ch) {
            if (isShort[ch]) counts[ch] = 3 * sb[ch].lineBound;
        }
    }

    // From the last channel down: channel 1 may sit in channel 0's old buffer.
    for (uint32_t ch = nch; ch-- > 0;) {
        if (isShort[ch]) reorderShort(dest[ch], spectrum[ch], shortStart, isMixed[ch], sb[ch], counts[ch]);
    }
    return kDecodeOk;
}
