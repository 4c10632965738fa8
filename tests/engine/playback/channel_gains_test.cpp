/*
 * Checks the gain steps of the two channels, first on plain sample arrays through applyGains and
 * then through applyChannelGains, which finds its buffer, channel count and steps in the shared
 * player record. Whoever changes that record has to put it back for later tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/playback/channel_gains.h"
#include "engine/player_state.h"

namespace {

TEST(ChannelGains, EachStepScalesItsChannelAndClips) {
    // Steps 3, 6, 9 and 12 multiply by 1.5, 2, 3 and 4, and a step without a factor, such as 5,
    // changes nothing. Fractions drop toward zero for both signs: 1001 * 1.5 gives 1501. Step -3
    // matches taking away a truncated quarter: 1001 - 250 = 751.
    const struct {
        int32_t step;
        int16_t in, out;
    } cases[] = {
        {3, 1001, 1501},     {3, -1001, -1501},  {6, 1000, 2000},     {9, 1000, 3000},   {12, 1000, 4000},
        {-3, 1001, 751},     {-3, -1001, -751},  {-6, -1001, -500},   {-9, 1000, 333},   {-12, -1001, -250},
        {12, 9000, 32767},   {12, -9000, -32768}, {9, -32768, -32768}, {5, 1234, 1234},  {0, 1234, 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " sample " << c.in);
        int16_t stereo[2] = {c.in, 77};
        applyGains(stereo, 1, 2, c.step, 6);  // the right channel's own step applies to it
        EXPECT_EQ(stereo[0], c.out);
        EXPECT_EQ(stereo[1], 154);
        int16_t swapped[2] = {77, c.in};
        applyGains(swapped, 1, 2, 6, c.step);
        EXPECT_EQ(swapped[1], c.out);
    }
}

TEST(ChannelGains, ZeroGainsLeaveTheBufferAndMonoTakesTheLeftGain) {
    std::vector<int16_t> samples = {100, -100, 32767, -32768};
    auto before = samples;
    applyGains(samples.data(), 2, 2, 0, 0);
    EXPECT_EQ(samples, before);
    // Four frames of one channel: all take the left step, and the 12 is ignored.
    applyGains(samples.data(), 4, 1, -6, 12);
    EXPECT_EQ(samples, (std::vector<int16_t>{50, -50, 16383, -16384}));
}

TEST(ChannelGains, AppliesToTheFilledPartOfAnOutputBuffer) {
    std::vector<int16_t> memory = {100, 200, 300, 400, 500, 600};
    OutBuffer& record = player.outBuffers[3];
    record.header.lpData = reinterpret_cast<LPSTR>(memory.data());
    record.fill = 8;  // two stereo frames
    player.channelCount = 2;
    player.gainLeft = 6;
    player.gainRight = -6;
    applyChannelGains(3);
    EXPECT_EQ(memory, (std::vector<int16_t>{200, 100, 600, 200, 500, 600}));
    player.gainLeft = 0;
    player.gainRight = 0;
    // The record outlives this test but the vector does not, so the pointer must go.
    record.header.lpData = nullptr;
    record.fill = 0;
}

}  // namespace
