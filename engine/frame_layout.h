#pragma once
// Frame headers: unpacking, the bit-rate and sample-rate tables, and the sizes that follow
// from a header. Tables are indexed by `ID`: row 0 the lower sampling frequencies (LSF),
// row 1 MPEG-1.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/frame_header.h"

inline constexpr uint32_t bitrateKbpsTable[2][15] = {
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
};

inline constexpr auto bitrateBpsTable = [] {
    std::array<std::array<uint32_t, 15>, 2> bps{};
    for (std::size_t id = 0; id < 2; ++id) {
        for (std::size_t i = 0; i < 15; ++i) bps[id][i] = bitrateKbpsTable[id][i] * 1000;
    }
    return bps;
}();

inline constexpr uint32_t sampleRateTable[2][3] = {
    {22050, 24000, 16000},
    {44100, 48000, 32000},
};

// Fills `header` from bytes 1..3 of the header at *framePtr (byte 0, the sync byte, is not
// looked at) and the CRC word after it when `protection_bit` is 0 (otherwise `crc_check` is
// left alone). Advances *framePtr past the header and the CRC word. Always 0.
uint32_t unpackHeader(uint8_t** framePtr, FrameHeader* header);

// The frame's length in bytes: 144 (MPEG-1) or 72 (LSF) x bit rate / sample rate + padding;
// 0 when the bit-rate index is outside 1..14 or the sampling frequency is 3.
uint32_t frameLengthOf(const FrameHeader& header);

// Side-information bytes: MPEG-1 17 mono / 32 otherwise, LSF 9 mono / 17 otherwise.
uint32_t sideInfoBytes(const FrameHeader& header);

// The first four header bytes as a little-endian word, the form `referenceHeader` keeps.
uint32_t headerWord(const uint8_t* bytes);

// The bits of a header word that must stay the same from frame to frame: the sync byte,
// byte 1 without the protection bit, and the sampling-frequency bits.
inline constexpr uint32_t referenceMask = 0x000CFEFF;
