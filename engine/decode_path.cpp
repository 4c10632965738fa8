/*
 * Runs one frame from its side information to PCM, with everything kept in the shared `player`.
 * prepareFrame sets up the granule records and the main data, decodeGranule turns them into
 * subband samples, and synthesizeGranule makes output of those. The bit position, the overlap
 * buffers and the synthesis history carry over between calls, so granules must run in order and
 * once each.
 */
#include "engine/decode_path.h"

#include <cstring>

#include "decoder/dequantize.h"
#include "decoder/huffman.h"
#include "decoder/hybrid.h"
#include "decoder/polyphase.h"
#include "decoder/scale_factors.h"
#include "decoder/status.h"
#include "engine/buffer_memory.h"
#include "engine/player_state.h"
#include "engine/reservoir.h"
#include "engine/result_codes.h"
#include "engine/side_info.h"

uint32_t allocReservoir() {
    // A block still held from before is reused and only cleared.
    if (!player.reservoir) {
        player.reservoir = static_cast<uint8_t*>(allocMemory(plainMemory, reservoirAllocBytes));
        if (!player.reservoir) return resultNoMemory;
    }
    // The guard stays zero: the reservoir never writes past its 65536 bytes.
    std::memset(player.reservoir, 0, reservoirAllocBytes);
    player.reservoirSize = reservoirBytes;
    player.reservoirFill = 0;
    return 0;
}

void releaseReservoir() {
    if (player.reservoir) freeMemory(plainMemory, player.reservoir);
    player.reservoir = nullptr;
    player.reservoirSize = 0;
    player.reservoirFill = 0;
    // Cleared along with the block, so no old read position outlives it. A second call finds null
    // and frees nothing.
    player.mainDataPtr = nullptr;
}

// Mode 3 is single channel; the other three modes all carry two.
uint32_t frameChannels() { return player.frameHeader.mode == 3 ? 1 : 2; }

int prepareFrame() {
    std::memset(player.granuleInfo, 0, sizeof player.granuleInfo);
    player.frameSilent = 0;
    uint8_t* p = player.framePtr;
    if (parseSideInfo(&p, player.granuleInfo, &player.mainDataBegin, &player.privateBits, player.scfsi,
                      &player.frameHeader) != kDecodeOk)
        return kBadFrame;
    // Moved only once the side information is accepted; a rejected frame leaves framePtr where it
    // was.
    player.framePtr = p;
    int r = assembleMainData();
    if (r == kBadFrame) return kBadFrame;
    // Missing main data is no error: the frame counts as prepared, and its granules come out as
    // zeros.
    player.frameSilent = r == mainDataMissing;
    return kDecodeOk;
}

int huffmanStage(uint32_t granule) {
    DecoderState& d = player.decoder;
    const FrameHeader& header = player.frameHeader;
    // Both are cleared even for mono, because dequantizeStage passes the counts of both channels
    // on.
    d.nonZeroCount[0] = d.nonZeroCount[1] = 0;
    // A local copy that runs on from one channel to the next. It is stored back only after all
    // channels succeed, ready for the next granule.
    BitCursor cursor{player.mainDataPtr, player.mainDataBit};
    for (uint32_t ch = 0; ch < frameChannels(); ++ch) {
        GranuleInfo* gi = &player.granuleInfo[granule][ch];
        const uint8_t* start = cursor.ptr;
        uint32_t startBit = cursor.bit;
        if (decodeScaleFactors(&cursor, d.scaleFactors[ch], gi, player.scfsi[ch], &header, granule, ch) != kDecodeOk)
            return kBadFrame;
        // Bits taken by the scale factors, signed because the bit offset can fall: from bit 6 to
        // bit 1 three bytes on is 24 + 1 - 6 = 19. Of a part2_3_length of 500, 481 then remain for
        // the Huffman data.
        int32_t used = static_cast<int32_t>((cursor.ptr - start) * 8) + static_cast<int32_t>(cursor.bit) -
                       static_cast<int32_t>(startBit);
        int32_t bits = static_cast<int32_t>(gi->part2_3_length) - used;
        if (decodeHuffman(&cursor, d.spectrum[ch], &d.nonZeroCount[ch], gi, &header, bits) != kDecodeOk)
            return kBadFrame;
    }
    player.mainDataPtr = cursor.ptr;
    player.mainDataBit = cursor.bit;
    return kDecodeOk;
}

int dequantizeStage(uint32_t granule) {
    DecoderState& d = player.decoder;
    return dequantizeGranule(d.spectrum, d.nonZeroCount, d.scaleFactors, player.granuleInfo[granule],
                             &player.frameHeader, d.spareSpectrum);
}

int hybridStage(uint32_t granule) {
    DecoderState& d = player.decoder;
    for (uint32_t ch = 0; ch < frameChannels(); ++ch) {
        const GranuleInfo& gi = player.granuleInfo[granule][ch];
        if (hybridSynthesis(d.spectrum[ch], d.subbandSamples[ch], d.overlapBuffer[ch], d.nonZeroCount[ch],
                            &d.activeSubbands[ch], gi.block_type, gi.mixed_block_flag) != kDecodeOk)
            return kBadFrame;
    }
    return kDecodeOk;
}

int decodeGranule(uint32_t granule) {
    // Stops an index above 1 before it reaches granuleInfo.
    if (granule >= 2) return kBadFrame;
    if (player.frameSilent) return kDecodeOk;
    if (huffmanStage(granule) != kDecodeOk || dequantizeStage(granule) != kDecodeOk || hybridStage(granule) != kDecodeOk)
        return kBadFrame;
    return kDecodeOk;
}

int synthesizeGranule(int16_t* out) {
    uint32_t nch = frameChannels();
    if (player.frameSilent) {
        // For stereo 576 x 2 x 2 = 2304 bytes, for mono 1152. The synthesis history is left
        // untouched.
        std::memset(out, 0, samplesPerGranule * nch * sizeof(int16_t));
        return kDecodeOk;
    }
    DecoderState& d = player.decoder;
    int32_t* samples[2] = {d.subbandSamples[0], d.subbandSamples[1]};
    int32_t* history[2] = {d.synthHistory[0], d.synthHistory[1]};
    return polyphaseGranule(samples, out, history, d.synthSlot, nch);
}
