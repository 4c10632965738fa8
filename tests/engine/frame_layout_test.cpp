/*
 * Checks how a four-byte frame header is unpacked into FrameHeader and what is derived from its
 * fields. The unpacking test feeds raw bytes, while the length and side information tests fill the
 * fields directly, so a failure points to one step only.
 */
#include <gtest/gtest.h>

#include "engine/frame_layout.h"

namespace {

TEST(FrameHeaderUnpacking, TakesEveryFieldFromBytesOneToThree) {
    // Byte 0 is not examined; the sync byte here is deliberately not 0xFF.
    uint8_t bytes[] = {0x00, 0xFB, 0x9A, 0x6D, 0xAB, 0xCD};
    uint8_t* p = bytes;
    FrameHeader h{};
    h.crc_check = 0x1234;
    EXPECT_EQ(unpackHeader(&p, &h), 0u);
    EXPECT_EQ(p, bytes + 4);
    EXPECT_EQ(h.ID, 1u);
    EXPECT_EQ(h.layer, 1u);
    EXPECT_EQ(h.protection_bit, 1u);
    EXPECT_EQ(h.bitrate_index, 9u);
    EXPECT_EQ(h.sampling_frequency, 2u);
    EXPECT_EQ(h.padding_bit, 1u);
    EXPECT_EQ(h.private_bit, 0u);
    EXPECT_EQ(h.mode, 1u);
    EXPECT_EQ(h.mode_extension, 2u);
    EXPECT_EQ(h.copyright, 1u);
    EXPECT_EQ(h.original, 1u);
    EXPECT_EQ(h.emphasis, 1u);
    EXPECT_EQ(h.crc_check, 0x1234u);  // no CRC word: left as it was

    uint8_t protectedBytes[] = {0xFF, 0xF2, 0x51, 0xC0, 0xAB, 0xCD};
    // The protection bit is 0 in 0xF2, so a CRC word follows the header: 0xAB 0xCD is read high
    // byte first and the pointer moves 6 bytes instead of 4.
    p = protectedBytes;
    unpackHeader(&p, &h);
    EXPECT_EQ(p, protectedBytes + 6);
    EXPECT_EQ(h.ID, 0u);
    EXPECT_EQ(h.protection_bit, 0u);
    EXPECT_EQ(h.private_bit, 1u);
    EXPECT_EQ(h.mode, 3u);
    EXPECT_EQ(h.crc_check, 0xABCDu);
}

TEST(FrameHeaderUnpacking, FrameLengthsFollowTheTables) {
    struct Case {
        uint32_t id, bitrateIndex, frequency, padding, length;
    };
    // With ID 1 the length is 144 * bitrate / frequency, rounded down, plus the padding: 144 *
    // 128000 / 44100 gives 417. With ID 0 the factor is 72. A length of 0 marks a header that
    // can't be played.
    const Case cases[] = {
        {1, 9, 0, 0, 417},    // 128 kbit/s, 44.1 kHz
        {1, 9, 0, 1, 418},
        {1, 14, 2, 0, 1440},  // 320 kbit/s, 32 kHz: the longest frame
        {1, 1, 1, 0, 96},     // 32 kbit/s, 48 kHz
        {0, 8, 0, 0, 208},    // 64 kbit/s, 22.05 kHz
        {0, 1, 2, 0, 36},     // 8 kbit/s, 16 kHz
        {0, 14, 1, 1, 481},   // 160 kbit/s, 24 kHz
        {1, 0, 0, 0, 0},      // free format is not played
        {1, 15, 0, 0, 0},
        {1, 9, 3, 0, 0},
    };
    for (const Case& c : cases) {
        FrameHeader h{};
        h.ID = c.id;
        h.bitrate_index = c.bitrateIndex;
        h.sampling_frequency = c.frequency;
        h.padding_bit = c.padding;
        EXPECT_EQ(frameLengthOf(h), c.length) << c.id << " " << c.bitrateIndex << " " << c.frequency;
    }
}

TEST(FrameHeaderUnpacking, SideInformationSizes) {
    FrameHeader h{};
    h.ID = 1;
    EXPECT_EQ(sideInfoBytes(h), 32u);
    h.mode = 3;
    EXPECT_EQ(sideInfoBytes(h), 17u);
    h.ID = 0;
    EXPECT_EQ(sideInfoBytes(h), 9u);
    h.mode = 2;
    EXPECT_EQ(sideInfoBytes(h), 17u);
}

}  // namespace
