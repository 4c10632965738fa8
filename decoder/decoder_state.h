#pragma once
// The decoder's per-stream buffers, held in the player-state record. Nothing else keeps state
// between calls: the buffers are the whole memory of the decoder (no allocation per frame).

#include <cstdint>

constexpr uint32_t kLinesPerGranule = 576;
constexpr uint32_t kSubbands = 32;
constexpr uint32_t kTimeSlots = 18;
constexpr uint32_t kHistorySlots = 16;
constexpr uint32_t kHistoryWordsPerSlot = 64;  // V[0..16] and V[32..48] of each slot are kept

struct DecoderState {
    // Spectrum of both channels, consecutive: Huffman integers, then Q26 spectral lines.
    alignas(64) int32_t spectrum[2][kLinesPerGranule];
    alignas(64) int32_t spareSpectrum[kLinesPerGranule];  // short-block requantization target
    alignas(64) int32_t subbandSamples[2][kTimeSlots * kSubbands];  // [slot][subband], Q24
    alignas(64) int32_t overlapBuffer[2][kSubbands * kTimeSlots];  // [subband][slot], Q24
    alignas(64) int32_t synthHistory[2][kHistorySlots * kHistoryWordsPerSlot];  // V history, Q24
    int8_t scaleFactors[2][40];
    uint32_t nonZeroCount[2];
    uint32_t activeSubbands[2];  // subbands transformed in the previous granule
    uint32_t synthSlot[2];  // history slot of the newest V values
};

// Clears what carries over from granule to granule (overlap, synthesis history and their
// counters), as a stream (re)synchronisation needs.
void resetDecoderHistory(DecoderState& state);
