#pragma once
// A Layer III frame header chosen by one byte of a fuzz input: bit 0 MPEG-1 or LSF, bits 1-2 the
// channel mode, bits 3-4 the stereo mode extension, bits 5-6 the sampling frequency (3 reads
// as 0), bit 7 the CRC word. Every choice is a header the stream reader can report.

#include <cstdint>

#include "decoder/frame_header.h"

namespace fuzz {

inline FrameHeader chosenHeader(uint8_t choice) {
    FrameHeader h{};
    h.ID = choice & 1;
    h.layer = 1;
    h.mode = (choice >> 1) & 3;
    h.mode_extension = (choice >> 3) & 3;
    h.sampling_frequency = ((choice >> 5) & 3) % 3;
    h.protection_bit = choice >> 7;
    h.bitrate_index = 9;
    return h;
}

}  // namespace fuzz
