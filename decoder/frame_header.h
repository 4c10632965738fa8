#pragma once
// The unpacked header of one MPEG audio frame, named as in the standard.

#include <cstdint>

struct FrameHeader {
    uint32_t ID;  // 1 = MPEG-1, 0 = MPEG-2 lower sampling frequencies (LSF)
    uint32_t layer;  // 1 = Layer III
    uint32_t protection_bit;  // 0 = a CRC word follows the header
    uint32_t bitrate_index;
    uint32_t sampling_frequency;
    uint32_t padding_bit;
    uint32_t private_bit;
    uint32_t mode;  // 3 = single channel
    uint32_t mode_extension;  // bit 1 mid/side, bit 0 intensity stereo
    uint32_t copyright;
    uint32_t original;
    uint32_t emphasis;
    uint32_t crc_check;
};
