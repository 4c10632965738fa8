// Joint stereo: the mid/side bias in requantization, intensity positions, short-block bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "decoder/dequantize.h"
#include "decoder/stereo.h"
#include "decoder/tables.h"

namespace {

struct Granule {
    int32_t spectrum[2][576] = {};
    uint32_t counts[2] = {};
    int8_t sf[2][40] = {};
    GranuleInfo gi[2] = {};
    FrameHeader h{};
    int32_t spare[576] = {};

    Granule(uint32_t id, uint32_t modeExtension) {
        h.ID = id;
        h.layer = 1;
        h.mode = 1;
        h.mode_extension = modeExtension;
        gi[0].global_gain = gi[1].global_gain = 210;  // E = 0 before scale factors and bias
    }
    int run() { return dequantizeGranule(spectrum, counts, sf, gi, &h, spare); }
};

const int32_t kOne = 67108864;  // 1^(4/3) in Q26
const int32_t kOneOverRoot2 = 47453132;  // 2^(-1/2) in Q26, truncated

}  // namespace

TEST(Stereo, MidSideBiasCoversEveryBandBelowTheLargerCount) {
    Granule g(1, 2);
    g.spectrum[0][99] = 1, g.counts[0] = 100;
    g.spectrum[1][299] = 1, g.counts[1] = 300;
    ASSERT_EQ(g.run(), 0);
    // Mid and side both carry 2^(-1/2): left = (m + s), right = (m - s).
    EXPECT_EQ(g.spectrum[0][99], kOneOverRoot2);
    EXPECT_EQ(g.spectrum[1][99], kOneOverRoot2);
    EXPECT_EQ(g.spectrum[0][299], kOneOverRoot2);
    EXPECT_EQ(g.spectrum[1][299], -kOneOverRoot2);
    EXPECT_EQ(g.counts[0], 300u);
    EXPECT_EQ(g.counts[1], 300u);
    for (int i = 300; i < 576; ++i) ASSERT_EQ(g.spectrum[0][i] | g.spectrum[1][i], 0);
}

TEST(Stereo, Mpeg1IntensityPositionsAndTheIllegalSeven) {
    // Right channel ends in band 9 (lines 36..43 at 44.1 kHz): bands 10.. are intensity coded.
    Granule g(1, 3);
    g.spectrum[1][40] = 1, g.counts[1] = 41;
    const uint16_t* start = longBandStart[3];
    for (int b = 10; b < 21; ++b) g.spectrum[0][start[b]] = 1;
    g.counts[0] = start[20] + 1;
    g.sf[1][10] = 7;  // illegal: mid/side with zero side
    g.sf[1][11] = 3;  // centre: both halves
    g.sf[1][12] = 0;  // all left
    ASSERT_EQ(g.run(), 0);
    EXPECT_EQ(g.spectrum[0][start[10]], kOneOverRoot2);
    EXPECT_EQ(g.spectrum[1][start[10]], kOneOverRoot2);
    EXPECT_EQ(g.spectrum[0][start[11]], kOne / 2);
    EXPECT_EQ(g.spectrum[1][start[11]], kOne / 2);
    EXPECT_EQ(g.spectrum[0][start[12]], 0);
    EXPECT_EQ(g.spectrum[1][start[12]], kOne);
    EXPECT_EQ(g.counts[1], g.counts[0]);

    Granule bad(1, 1);
    bad.spectrum[0][0] = 1, bad.counts[0] = 1;
    bad.sf[1][0] = 8;
    EXPECT_EQ(bad.run(), -2);
}

TEST(Stereo, LsfIntensityStepsFollowIntensityScale) {
    for (uint32_t scale : {0u, 1u}) {
        Granule g(0, 1);
        g.gi[1].scalefac_compress = scale;
        g.spectrum[0][0] = 1, g.counts[0] = 1;
        g.sf[1][0] = 2;  // even position 2: left kept, right attenuated by one step
        ASSERT_EQ(g.run(), 0);
        double step = scale ? std::pow(2.0, -0.5) : std::pow(2.0, -0.25);
        EXPECT_EQ(g.spectrum[0][0], kOne);
        EXPECT_NEAR(g.spectrum[1][0], kOne * step, 2.0) << scale;
    }
}

TEST(Stereo, JointStereoChannelsMustShareTheirBlockType) {
    Granule g(1, 2);
    g.gi[0].block_type = 2, g.gi[0].window_switching_flag = 1;
    EXPECT_EQ(g.run(), -2);
}

TEST(Stereo, SilentShortBlocksHaveTheirFirstBandAsBound) {
    const uint16_t* shortStart = shortBandStart[3];
    int32_t zeros[576] = {};
    for (uint32_t first : {0u, 3u}) {
        ShortBounds sb{};
        sb.first = first;
        scanShortBands(zeros, &sb, shortStart, 0);
        for (uint32_t w = 0; w < 3; ++w) EXPECT_EQ(sb.bound[w], first);
        EXPECT_EQ(sb.lineBound, shortStart[first]);
    }
    // One line in window 1 of band 4 (44.1 kHz: band 4 spans 16..21 of each window).
    int32_t lines[576] = {};
    lines[3 * 16 + 6 + 2] = 5;
    ShortBounds sb{};
    scanShortBands(lines, &sb, shortStart, 3 * 16 + 6 + 3);
    EXPECT_EQ(sb.bound[0], 0u);
    EXPECT_EQ(sb.bound[1], 5u);
    EXPECT_EQ(sb.lineBound, 19u);
}

TEST(Stereo, ShortBlocksAreReorderedBySubbandThenWindow) {
    Granule g(1, 0);
    g.h.mode = 0;
    for (int ch = 0; ch < 2; ++ch) g.gi[ch].block_type = 2, g.gi[ch].window_switching_flag = 1;
    // Channel 0: window 2 of band 0 (lines 8..11 in stream order), value at its line 1.
    g.spectrum[0][8 + 1] = 1, g.counts[0] = 12;
    g.spectrum[1][0] = -1, g.counts[1] = 1;
    ASSERT_EQ(g.run(), 0);
    EXPECT_EQ(g.spectrum[0][6 * 2 + 1], kOne);  // subband 0, window 2, line 1
    EXPECT_EQ(g.spectrum[1][0], -kOne);
    EXPECT_EQ(g.counts[0], 3u * 2);
    EXPECT_EQ(g.counts[1], 3u * 1);
}
