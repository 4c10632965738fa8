// Polyphase synthesis: impulse response, clipping, interleaving, history.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "data_files.h"

#include "decoder/decoder_state.h"
#include "decoder/polyphase.h"

namespace {

struct Channel {
    int32_t history[1024] = {};
    uint32_t slot = 0;

    // Runs slots of input where only subband 0 of the first slot is non-zero.
    std::vector<int16_t> impulse(int32_t value, int slots, uint32_t nch = 1) {
        std::vector<int16_t> out(static_cast<size_t>(32 * nch * slots), 1234);
        for (int t = 0; t < slots; ++t) {
            int32_t samples[32] = {};
            if (t == 0) samples[0] = value;
            EXPECT_EQ(polyphaseSynthesis(samples, out.data() + 32 * nch * t, history, &slot, nch), 0);
        }
        return out;
    }
};

}  // namespace

TEST(Polyphase, ImpulseResponseMatchesTheFilterbankInDoublePrecision) {
    std::array<int32_t, 512> d{};
    ASSERT_TRUE(readSynthesisWindow(ORVIX_SHARED_DIR "/data/synthesis-window.txt", d));
    Channel c;
    auto out = c.impulse(1 << 23, 17);
    // The standard's filterbank: V shifted in 64 at a time, U gathered from it, windowed by D.
    std::vector<double> v(1024, 0.0);
    for (int t = 0; t < 17; ++t) {
        std::copy_backward(v.begin(), v.end() - 64, v.end());
        for (int i = 0; i < 64; ++i) v[i] = t == 0 ? 0.5 * std::cos((16 + i) * 3.14159265358979323846 / 64) : 0.0;
        for (int j = 0; j < 32; ++j) {
            double sum = 0;
            for (int i = 0; i < 8; ++i) {
                sum += v[128 * i + j] * d[64 * i + j] / 65536.0;
                sum += v[128 * i + 96 + j] * d[64 * i + 32 + j] / 65536.0;
            }
            ASSERT_NEAR(out[32 * t + j], sum * 32768, 1.0) << "slot " << t << " sample " << j;
        }
    }
    EXPECT_EQ(out[8 * 32], 13265);  // 1.144989014 x cos(pi/4) x 0.5 x 32768
    for (int i = 16 * 32; i < 17 * 32; ++i) EXPECT_EQ(out[i], 0) << i;  // the impulse has left
}

TEST(Polyphase, LoudInputClipsInsteadOfWrapping) {
    Channel c;
    auto out = c.impulse(3 << 24, 16);
    EXPECT_EQ(out[8 * 32], 32767);
    bool sawNegativeClip = false;
    for (int16_t v : out) sawNegativeClip |= v == -32768;
    EXPECT_TRUE(sawNegativeClip);
}

TEST(Polyphase, StereoWritesEverySecondSample) {
    Channel c;
    auto out = c.impulse(1 << 23, 9, 2);
    for (size_t i = 1; i < out.size(); i += 2) ASSERT_EQ(out[i], 1234) << i;
    EXPECT_EQ(out[2 * 8 * 32], 13265);
}

TEST(Polyphase, SlotOutOfRangeWritesNothing) {
    Channel c;
    c.slot = 16;
    int32_t samples[32] = {1 << 23};
    int16_t out[32] = {7};
    EXPECT_EQ(polyphaseSynthesis(samples, out, c.history, &c.slot, 1), -2);
    EXPECT_EQ(out[0], 7);
}

TEST(Polyphase, ResetClearsTheHistory) {
    DecoderState state{};
    state.synthHistory[1][100] = 5;
    state.synthSlot[1] = 9;
    state.overlapBuffer[0][3] = 2;
    state.activeSubbands[0] = 12;
    resetDecoderHistory(state);
    EXPECT_EQ(state.synthHistory[1][100], 0);
    EXPECT_EQ(state.synthSlot[1], 0u);
    EXPECT_EQ(state.overlapBuffer[0][3], 0);
    EXPECT_EQ(state.activeSubbands[0], 0u);
}

TEST(Polyphase, EveryPathGivesTheSameSamples) {
    // Random slots through the dispatched mono and stereo paths and the portable windowing.
    std::mt19937 rng(9);
    std::uniform_int_distribution<int32_t> value(-(1 << 25), 1 << 25);
    int32_t mono[1024] = {}, left[1024] = {}, right[1024] = {}, portableHistory[1024] = {};
    uint32_t monoSlot = 0, pairSlots[2] = {0, 0}, portableSlot = 0;
    for (int t = 0; t < 40; ++t) {
        int32_t samples[32];
        for (auto& s : samples) s = value(rng);
        int32_t a[32], b[32], c[32], d[32];
        std::copy(samples, samples + 32, a), std::copy(samples, samples + 32, b);
        std::copy(samples, samples + 32, c), std::copy(samples, samples + 32, d);
        int16_t viaMono[32], viaPair[64], viaPortable[32];
        ASSERT_EQ(polyphaseSynthesis(a, viaMono, mono, &monoSlot, 1), 0);
        int32_t* pairSamples[2] = {b, c};
        int32_t* pairHistory[2] = {left, right};
        ASSERT_EQ(polyphaseSynthesisStereo(pairSamples, viaPair, pairHistory, pairSlots), 0);
        portableSlot = (portableSlot - 1) & 15;
        dct32(d, portableHistory, portableSlot);
        windowSlotPortable(portableHistory, portableSlot, viaPortable, 1);
        for (int j = 0; j < 32; ++j) {
            ASSERT_EQ(viaMono[j], viaPortable[j]) << "slot " << t << " sample " << j;
            ASSERT_EQ(viaPair[2 * j], viaPortable[j]) << "slot " << t << " sample " << j;
            ASSERT_EQ(viaPair[2 * j + 1], viaPortable[j]) << "slot " << t << " sample " << j;
        }
    }
}
