/*
 * Checks eqProcess and eqStartTrack through the global equalizer, and biquadStep on its own. A
 * typical test sets bands with eqSetBand, which leaves a redesign pending, then calls eqProcess,
 * which first designs the pending bands and then filters the buffer in place. Calls with a null
 * buffer and no frames design or reset without filtering. Expected values come from known gains,
 * from a second run after a reset, or from biquadStep fed with the same design.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eq/eq_design.h"
#include "eq/eq_process.h"
#include "eq_fixture.h"

namespace {

constexpr uint32_t rate = 44100;

// Every channel of a frame gets the same value. The amplitude must not exceed 32767, or the cast
// to 16 bits would no longer hold the sample.
std::vector<int16_t> sine(double amplitude, double frequency, uint32_t frames, uint32_t channels) {
    std::vector<int16_t> pcm(frames * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate)));
        for (uint32_t ch = 0; ch < channels; ++ch) pcm[i * channels + ch] = v;
    }
    return pcm;
}

// Scans every step-th sample starting at from + offset. The result is an int, so -32768 counts as
// 32768 rather than overflowing.
int peak(const std::vector<int16_t>& pcm, size_t from, size_t step, size_t offset) {
    int p = 0;
    for (size_t i = from + offset; i < pcm.size(); i += step) p = std::max(p, std::abs(int{pcm[i]}));
    return p;
}

class EqProcessTest : public EqTest {
protected:
    // The base SetUp must come first, since its reset puts the sample rate back to 0.
    void SetUp() override {
        EqTest::SetUp();
        equalizer.sampleRate = rate;
    }
};

// 1 << 23 stands for a coefficient of 1.0, and y1 holds the output times 4096. The input 100000
// lies outside 16 bits and still comes back whole: a single step does not clip, and 100000 * 4096
// = 409600000 fits in 32 bits.
TEST(EqBiquad, UnitFilterPassesItsInputAndKeepsTwelveExtraBits) {
    EqCoefficients unit{1 << 23, 0, 0, 0, 0};
    EqChannelState s{};
    for (int32_t x : {0, 1, -1, 1234, -32768, 32767, 100000}) {
        EXPECT_EQ(biquadStep(unit, s, x), x);
        EXPECT_EQ(s.y1, x * 4096);
        EXPECT_EQ(s.x1, x);
    }
    EXPECT_EQ(s.x2, 32767);
    EXPECT_EQ(s.y2, 32767 * 4096);
}

// Half of 3 is 1.5 and becomes 1, half of -3 is -1.5 and becomes -2: rounding goes toward minus
// infinity, where truncation would give -1.
TEST(EqBiquad, OutputRoundsTheAccumulatorDown) {
    EqCoefficients half{1 << 22, 0, 0, 0, 0};  // 0.5
    EqChannelState s{};
    EXPECT_EQ(biquadStep(half, s, 3), 1);
    EXPECT_EQ(biquadStep(half, s, -3), -2);
}

TEST_F(EqProcessTest, PlusTwelveDecibelsAtTheCentreIsFourTimesLarger) {
    eqSetBand(2, {12, 1100, 14, 3});
    std::vector<int16_t> pcm = sine(3277, 1100, rate, 1);  // -20 dBFS
    ASSERT_EQ(eqProcess(pcm.data(), rate, 1), 0u);
    // Only the second half second is measured, after the filter's start-up transient has died
    // away. 12 dB is a factor of 10^(12/20) = 3.98, so the peak is near 13000 and clipping does
    // not disturb the ratio.
    double ratio = peak(pcm, rate / 2, 1, 0) / 3277.0;
    EXPECT_NEAR(ratio, 3.98, 0.05);
}

// The bands keep their frequencies when a track at another rate starts: its design is the one a
// first track at that rate gets.
TEST_F(EqProcessTest, ATrackAtAnotherRateHasEveryBandDesignedForIt) {
    const auto coefficients = [] {
        const EqFilter* f = equalizer.eqFilters;
        return std::vector<int32_t>{f[0].c.b0, f[0].c.a1, f[3].c.b0, f[3].c.a1};
    };
    const auto firstTrackAt = [&](uint32_t trackRate) {
        resetEqualizer();
        eqSetBand(0, {9, 100, 10, 1});
        eqSetBand(3, {-6, 5000, 14, 3});
        EXPECT_EQ(eqStartTrack(trackRate, false), 0u);
        return coefficients();
    };
    const std::vector<int32_t> at22050 = firstTrackAt(22050);
    const std::vector<int32_t> at44100 = firstTrackAt(44100);
    // If both rates gave the same coefficients, the loop below would prove nothing.
    ASSERT_NE(at22050, at44100);
    // The last reference track ran at 44100, so this order covers a change down, a change up, a
    // repeat of the same rate and another change down. The bands are not set again in between.
    for (uint32_t next : {22050u, 44100u, 44100u, 22050u}) {
        EXPECT_EQ(eqStartTrack(next, false), 0u);
        EXPECT_EQ(coefficients(), next == 22050 ? at22050 : at44100) << next;
    }
}

TEST_F(EqProcessTest, FullScaleIsClippedNotWrapped) {
    eqSetBand(2, {12, 1100, 14, 3});
    std::vector<int16_t> input = sine(32767, 1100, 8192, 1);
    std::vector<int16_t> output = input;
    eqProcess(output.data(), 8192, 1);

    // The same cascade without the final clipping, from the designed coefficients.
    EqCoefficients c = eqDesignBand(2, {12, 1100, 14, 3}, rate);
    EqChannelState s{};
    int clipped = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        // Band 2 is the only active band, so one biquad reproduces the whole chain. A wide value
        // of 40000 must come out as 32767; wrapping would give -25536.
        int32_t wide = biquadStep(c, s, input[i]);
        EXPECT_EQ(output[i], std::clamp(wide, -32768, 32767)) << i;
        if (wide > 32767 || wide < -32768) ++clipped;
    }
    // Guards against a signal that hardly clips, which would let the comparison pass without
    // testing it.
    EXPECT_GT(clipped, 1000);
    EXPECT_EQ(*std::max_element(output.begin(), output.end()), 32767);
    EXPECT_EQ(*std::min_element(output.begin(), output.end()), -32768);
}

TEST_F(EqProcessTest, AllBandsFlatLeaveTheBufferUntouched) {
    for (int band = 0; band < EQ_BAND_COUNT; ++band) eqSetBand(band, eqSettingFromPositions(0, band));
    equalizer.timing = true;
    // A leftover value of 77 shows that a run with nothing to filter sets the time to 0 instead of
    // leaving it as it was.
    equalizer.eqTime = 77;
    std::vector<int16_t> pcm = sine(30000, 440, 4096, 2);
    const std::vector<int16_t> before = pcm;
    EXPECT_EQ(eqProcess(pcm.data(), 4096, 2), 0u);
    EXPECT_EQ(pcm, before);
    EXPECT_EQ(equalizer.eqTime, 0u);
}

TEST_F(EqProcessTest, StereoChannelsKeepSeparateState) {
    eqSetBand(1, {-9, 250, 10, 2});
    eqSetBand(3, {6, 2500, 14, 3});
    std::vector<int16_t> mono = sine(8000, 300, 4096, 1);
    std::vector<int16_t> stereo(4096 * 2, 0);
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = mono[i];  // right channel silent

    eqProcess(stereo.data(), 4096, 2);
    // The mono run has to start from clear history, as the stereo run did. The reset also drops
    // the rate and the bands, so both are set again.
    resetEqualizer();
    equalizer.sampleRate = rate;
    eqSetBand(1, {-9, 250, 10, 2});
    eqSetBand(3, {6, 2500, 14, 3});
    eqProcess(mono.data(), 4096, 1);

    for (size_t i = 0; i < mono.size(); ++i) {
        ASSERT_EQ(stereo[2 * i], mono[i]) << i;
        ASSERT_EQ(stereo[2 * i + 1], 0) << i;
    }
}

TEST_F(EqProcessTest, InactiveBandsKeepTheirFrozenState) {
    eqSetBand(0, {12, 110, 5, 1});
    eqSetBand(2, {0, 1100, 14, 3});
    eqProcess(nullptr, 0, 0);  // designs both bands
    // Planted after the design call, because designing a band clears its state. Band 2 has gain 0
    // and is left out of the chain, so these values must survive the run.
    equalizer.eqFilters[2].state[0] = {11, 22, 33, 44};
    std::vector<int16_t> pcm = sine(1000, 100, 1024, 1);
    eqProcess(pcm.data(), 1024, 1);
    EXPECT_EQ(equalizer.eqFilters[2].state[0].x1, 11);
    EXPECT_EQ(equalizer.eqFilters[2].state[0].y2, 44);
    EXPECT_NE(equalizer.eqFilters[0].state[0].x1, 0);
}

TEST_F(EqProcessTest, ResetClearsStateButNotOfBandsJustRedesigned) {
    eqSetBand(1, {6, 250, 10, 2});
    eqSetBand(3, {6, 2500, 14, 3});
    std::vector<int16_t> pcm = sine(5000, 1000, 512, 2);
    eqProcess(pcm.data(), 512, 2);
    ASSERT_NE(equalizer.eqFilters[3].state[1].y1, 0);

    // A plain reset clears every band.
    eqProcess(nullptr, 0, 0);
    for (const EqFilter& f : equalizer.eqFilters) {
        EXPECT_EQ(f.state[0].y1, 0);
        EXPECT_EQ(f.state[1].x1, 0);
    }

    // A reset right after a change only redesigns (and so clears) the changed band.
    eqProcess(pcm.data(), 512, 2);
    // A copy, not a reference, so that it still holds the values from before the next call.
    const EqChannelState kept = equalizer.eqFilters[3].state[1];
    eqSetBand(1, {-6, 250, 10, 2});
    // With a redesign pending, the same kind of call that cleared every band above now clears band
    // 1 only, and band 3 keeps its history.
    eqProcess(nullptr, 0, 2);
    EXPECT_EQ(equalizer.eqFilters[1].state[0].y1, 0);
    EXPECT_EQ(equalizer.eqFilters[3].state[1].y1, kept.y1);
    EXPECT_EQ(equalizer.eqFilters[3].state[1].x2, kept.x2);
}

TEST_F(EqProcessTest, WithoutASampleRateNothingHappens) {
    equalizer.sampleRate = 0;
    eqSetBand(2, {12, 1100, 14, 3});
    std::vector<int16_t> pcm = sine(3000, 1100, 256, 1);
    const std::vector<int16_t> before = pcm;
    EXPECT_EQ(eqProcess(pcm.data(), 256, 1), 0u);
    EXPECT_EQ(pcm, before);
    // Were the flag cleared here, the band would keep its zero coefficients once a rate is known.
    EXPECT_EQ(equalizer.eqBands[2].redesign, 1u);  // the redesign is still pending
    EXPECT_EQ(equalizer.eqFilters[2].c.b0, 0);
}

TEST_F(EqProcessTest, TimingOptionMeasuresTheRun) {
    eqSetBand(2, {12, 1100, 14, 3});
    std::vector<int16_t> pcm = sine(3000, 1100, 8192, 2);
    eqProcess(pcm.data(), 8192, 2);
    EXPECT_EQ(equalizer.timingOverhead, 0);  // off: nothing measured

    equalizer.timing = true;
    eqProcess(pcm.data(), 8192, 2);
    EXPECT_GE(equalizer.timingOverhead, 1);
    EXPECT_GT(equalizer.eqTime, 0u);
}

// Covers both the filtering call and the null-buffer call, since a flag left up by either would
// make eqWaitIdle wait.
TEST_F(EqProcessTest, BusyFlagIsDownOutsideTheCall) {
    eqSetBand(2, {3, 1100, 14, 3});
    std::vector<int16_t> pcm = sine(3000, 1100, 64, 1);
    eqProcess(pcm.data(), 64, 1);
    EXPECT_EQ(equalizer.eqBusy, 0u);
    eqProcess(nullptr, 0, 0);
    EXPECT_EQ(equalizer.eqBusy, 0u);
}

}  // namespace
