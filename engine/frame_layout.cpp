/*
 * Decodes the MPEG audio header fields and derives sizes from them. unpackHeader fills the record
 * that frameLengthOf and sideInfoBytes then work from, while headerWord keeps the raw bytes for
 * comparing headers.
 */
#include "engine/frame_layout.h"

uint32_t unpackHeader(uint8_t** framePtr, FrameHeader* header) {
    const uint8_t* b = *framePtr;
    header->ID = (b[1] >> 3) & 1;
    header->layer = (b[1] >> 1) & 3;
    header->protection_bit = b[1] & 1;
    header->bitrate_index = b[2] >> 4;
    header->sampling_frequency = (b[2] >> 2) & 3;
    header->padding_bit = (b[2] >> 1) & 1;
    header->private_bit = b[2] & 1;
    header->mode = b[3] >> 6;
    header->mode_extension = (b[3] >> 4) & 3;
    header->copyright = (b[3] >> 3) & 1;
    header->original = (b[3] >> 2) & 1;
    header->emphasis = b[3] & 3;
    if (header->protection_bit == 0) {
        // The CRC is stored high byte first; six bytes must be readable in this case.
        header->crc_check = (static_cast<uint32_t>(b[4]) << 8) | b[5];
        *framePtr += 6;
    } else {
        *framePtr += 4;
    }
    return 0;
}

uint32_t frameLengthOf(const FrameHeader& header) {
    // Keeps the table lookups in range and the divisor non-zero.
    if (header.bitrate_index < 1 || header.bitrate_index > 14 || header.sampling_frequency > 2 || header.ID > 1) {
        return 0;
    }
    uint32_t slotsFactor = header.ID ? 144 : 72;
    uint32_t bps = bitrateBpsTable[header.ID][header.bitrate_index];
    uint32_t rate = sampleRateTable[header.ID][header.sampling_frequency];
    // Rounds down before padding: MPEG-1 at 128 kbit/s and 44100 Hz gives 18432000 / 44100 = 417
    // bytes, or 418 with the padding bit.
    return slotsFactor * bps / rate + header.padding_bit;
}

uint32_t sideInfoBytes(const FrameHeader& header) {
    bool mono = header.mode == 3;
    if (header.ID) return mono ? 17 : 32;
    return mono ? 9 : 17;
}

uint32_t headerWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
