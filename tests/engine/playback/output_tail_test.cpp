/*
 * Checks the two parts of the fade that follows a track: how many bytes tailLength gives it and
 * which samples fillFade writes there. tailLength takes its inputs from the shared player object,
 * so the first test sets those fields row by row, while fillFade is driven by its arguments alone.
 * The sample buffers start out filled with 99, so a sample the fade failed to write shows up as a
 * mismatch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/playback/output_tail.h"
#include "engine/player_state.h"

namespace {

TEST(OutputTail, LengthFollowsTheFactorTheByteRateAndTheQuirks) {
    const struct {
        uint32_t factor, channels, rate;
        int32_t quirks;
        uint32_t length;
    } cases[] = {
        {1, 2, 44100, 0, 0x16800}, {0, 2, 44100, 0, 0x16800},  {2, 2, 44100, 0, 0x2D000},
        {4, 2, 44100, 0, 0x5A000}, {8, 2, 44100, 0, 0x5A000},  // 8 is the whole tail buffer
        {9, 2, 44100, 0, 0x5A000},                              // above 8 counts as 4
        {4, 1, 44100, 0, 0x2D000},                              // 88200 B/s: halved
        {8, 1, 44100, 0, 0x5A000}, {1, 1, 44100, 0, 0x16800},  // 1 stays
        {4, 1, 22050, 0, 0x16800}, {8, 1, 22050, 0, 0x2D000},  // 44100 B/s: a quarter
        {4, 2, 44100, 1, 0x5A000 + 0xB400}, {2, 2, 44100, 3, 0x2D000 + 0x16800},
        {8, 2, 44100, 1, 0x5A000},
    };
    // With quirks 1 the factor 4 row grows past this size, while the factor 8 row stays at it.
    player.tailSize = 0x5A000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << " " << c.channels << " ch " << c.rate
                                        << " quirks " << c.quirks);
        player.tailBufferFactor = c.factor;
        player.channelCount = c.channels;
        player.sampleRate = c.rate;
        player.audioQuirks = c.quirks;
        EXPECT_EQ(tailLength(), c.length);
    }
    // The last row leaves quirks at 1 in the shared player, where it would affect later tail
    // lengths.
    player.audioQuirks = 0;
}

TEST(OutputTail, FadesEachChannelFromItsLastSampleToZero) {
    const uint32_t frames = 23040;  // 0x16800 bytes of stereo
    std::vector<int16_t> out(frames * 2, 99);
    fillFade(out.data(), frames, 2, 1000, -30000);
    // Left: step -(1 + 1000 / 23040) = -1.  Right: step -(-1 + -30000 / 23040) = +2.
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[2], 999);
    EXPECT_EQ(out[2 * 999], 1);
    EXPECT_EQ(out[2 * 1000], 0);
    EXPECT_EQ(out[1], -30000);
    EXPECT_EQ(out[3], -29998);
    // -30000 + 2 * 14999 = -2, so the right channel first reaches zero at frame 15000, long after
    // the left did at frame 1000.
    EXPECT_EQ(out[2 * 14999 + 1], -2);
    EXPECT_EQ(out[2 * 15000 + 1], 0);
    for (uint32_t f = 15000; f < frames; ++f) {
        ASSERT_EQ(out[2 * f], 0) << f;
        ASSERT_EQ(out[2 * f + 1], 0) << f;
    }
}

TEST(OutputTail, StepsThatOvershootZeroStopAtZeroAndSilenceStaysSilent) {
    std::vector<int16_t> out(8, 99);
    fillFade(out.data(), 4, 2, 32767, 0);  // left step -(1 + 8191) = -8192
    const int16_t expected[8] = {32767, 0, 24575, 0, 16383, 0, 8191, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    std::vector<int16_t> mono(5, 99);
    fillFade(mono.data(), 5, 1, 3, 12345);  // mono fades its one channel only
    // 3 / 5 truncates to 0, so the step is -1: the added 1 lets even a quiet sample fade, and zero
    // then holds.
    const int16_t monoExpected[5] = {3, 2, 1, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mono[i], monoExpected[i]) << i;
}

}  // namespace
