// Scale factors: scfsi reuse in granule 1, LSF intensity markers, validation.
#include <gtest/gtest.h>

#include "decoder/scale_factors.h"
#include "tests/decoder/bit_writer.h"

namespace {

// Packs scale factor fields by hand with BitWriter, decodes them with decodeScaleFactors and
// checks the values, the cursor and what is written back to GranuleInfo. The header's ID picks the
// syntax: 1 here for MPEG-1, 0 for LSF. In the MPEG-1 test one sf array must serve both granules,
// because the groups marked by scfsi are not sent again and keep what granule 0 left there. Status
// 0 means decoded and -2 means the side information was refused.
FrameHeader mpeg1Header() {
    FrameHeader h{};
    h.ID = 1;
    h.layer = 1;
    h.mode = 0;
    return h;
}

}  // namespace

TEST(ScaleFactors, Mpeg1GranuleOneKeepsTheGroupsMarkedByScfsi) {
    FrameHeader h = mpeg1Header();
    GranuleInfo gi{};
    gi.scalefac_compress = 15;  // slen1 4, slen2 3
    int8_t sf[40] = {};
    BitWriter g0;
    // The values stay below 8 so that they also fit the three-bit fields of bands 11..20.
    for (int band = 0; band < 21; ++band) g0.put(static_cast<uint32_t>(band % 8), band < 11 ? 4 : 3);
    BitCursor c{g0.data(), 0};
    uint32_t scfsi[4] = {0, 1, 0, 1};
    ASSERT_EQ(decodeScaleFactors(&c, sf, &gi, scfsi, &h, 0, 0), 0);
    // 74 bits were read, so the pointer has moved 9 whole bytes; the other 2 bits are not part of
    // this check.
    EXPECT_EQ(c.ptr - g0.data(), (11 * 4 + 10 * 3) / 8);
    // Granule 1 carries only groups 0 (bands 0..5) and 2 (bands 11..15), all ones.
    BitWriter g1;
    for (int band = 0; band < 6; ++band) g1.put(1, 4);
    for (int band = 11; band < 16; ++band) g1.put(1, 3);
    BitCursor c1{g1.data(), 0};
    ASSERT_EQ(decodeScaleFactors(&c1, sf, &gi, scfsi, &h, 1, 0), 0);
    EXPECT_EQ((c1.ptr - g1.data()) * 8 + c1.bit, 6u * 4 + 5 * 3);
    for (int band = 0; band < 21; ++band) {
        // Groups 1 and 3 are bands 6..10 and 16..20. They must still show band % 8 from granule 0,
        // while the others show the new ones.
        bool reused = (band >= 6 && band <= 10) || band >= 16;
        EXPECT_EQ(sf[band], reused ? band % 8 : 1) << band;
    }
    EXPECT_EQ(sf[21], 0);
}

TEST(ScaleFactors, LsfIntensityRightChannelNegatesItsMaximum) {
    FrameHeader h{};
    h.ID = 0;
    h.layer = 1;
    h.mode = 1;
    h.mode_extension = 1;
    GranuleInfo gi{};
    gi.scalefac_compress = 2 * 50;  // i = 50: slen 1, 2, 2; partitions 7, 7, 7
    BitWriter w;
    const uint32_t widths[3] = {1, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 7; ++i) w.put(static_cast<uint32_t>(i) & ((1u << widths[p]) - 1), widths[p]);
    int8_t right[40] = {}, left[40] = {};
    BitCursor c{w.data(), 0};
    uint32_t none[4] = {};
    ASSERT_EQ(decodeScaleFactors(&c, right, &gi, none, &h, 0, 1), 0);
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 7; ++i) {
            // In a two-bit field 3 becomes -3 and 2 stays 2; in the one-bit field 1 becomes -1.
            // The sign keeps the mark readable without the width, since 1 is a maximum only in the
            // narrow field.
            int v = i & ((1 << widths[p]) - 1), maximum = (1 << widths[p]) - 1;
            EXPECT_EQ(right[7 * p + i], v == maximum ? -v : v) << p << " " << i;
        }
    }
    EXPECT_EQ(gi.preflag, 0u);
    // The left channel of the same granule is not the intensity-right case: nothing negated.
    BitCursor c0{w.data(), 0};
    // The same bits are read again with a different split: eleven one-bit values, then ten bands
    // that take no bits. Here preflag is a result of decoding, so it changes from 0 to 1.
    gi.scalefac_compress = 500 + 3;  // x = 3: slen 1, 0; partitions 11, 10; preflag
    ASSERT_EQ(decodeScaleFactors(&c0, left, &gi, none, &h, 0, 0), 0);
    for (int i = 0; i < 21; ++i) EXPECT_GE(left[i], 0);
    EXPECT_EQ(gi.preflag, 1u);
}

TEST(ScaleFactors, OutOfRangeSideInformationIsRejectedBeforeReading) {
    FrameHeader h = mpeg1Header();
    BitWriter w;
    w.put(0xFFFF, 16);
    uint32_t scfsi[4] = {};
    int8_t sf[40] = {};
    GranuleInfo big{};
    big.scalefac_compress = 16;
    GranuleInfo type{};
    type.block_type = 4;
    uint32_t badScfsi[4] = {0, 2, 0, 0};
    GranuleInfo plain{};
    struct Case {
        GranuleInfo* gi;
        uint32_t* scfsi;
    } cases[] = {{&big, scfsi}, {&type, scfsi}, {&plain, badScfsi}};
    for (auto& c : cases) {
        // Each case gets a fresh cursor, so an unmoved pointer shows that this very call read
        // nothing.
        BitCursor cursor{w.data(), 0};
        EXPECT_EQ(decodeScaleFactors(&cursor, sf, c.gi, c.scfsi, &h, 1, 0), -2);
        EXPECT_EQ(cursor.ptr, w.data());
    }
}
