// Polyphase synthesis: impulse response, clipping, interleaving, history.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "data_files.h"

#include "decoder/decoder_state.h"
#include "decoder/polyphase.h"
#include "decoder/synthesis_avx2.h"
#include "decoder/synthesis_avx512.h"
#include "decoder/tables.h"

namespace {

// The history and slot of one channel, which carry over from call to call. Each test makes its
// own, so that an impulse starts from a silent history.
struct Channel {
    int32_t history[1024] = {};
    uint32_t slot = 0;

    // Runs slots of input where only subband 0 of the first slot is non-zero.
    std::vector<int16_t> impulse(int32_t value, int slots, uint32_t nch = 1) {
        // The fill value 1234 marks samples that synthesis did not write, which the stereo test
        // relies on.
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
    ASSERT_TRUE(readSynthesisWindow(ORVIX_TABLE_DIR "/synthesis-window.txt", d));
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
    EXPECT_EQ(out[8 * 32], 13265);                                      // 1.144989014 x cos(pi/4) x 0.5 x 32768
    for (int i = 16 * 32; i < 17 * 32; ++i) EXPECT_EQ(out[i], 0) << i;  // the impulse has left
}

TEST(Polyphase, LoudInputClipsInsteadOfWrapping) {
    Channel c;
    // This input is six times the impulse above, so the peak of 13265 would become about 79590,
    // far beyond 16 bits.
    auto out = c.impulse(3 << 24, 16);
    EXPECT_EQ(out[8 * 32], 32767);
    bool sawNegativeClip = false;
    for (int16_t v : out) sawNegativeClip |= v == -32768;
    EXPECT_TRUE(sawNegativeClip);
}

TEST(Polyphase, StereoWritesEverySecondSample) {
    Channel c;
    auto out = c.impulse(1 << 23, 9, 2);
    // The odd entries belong to the other channel and must keep their fill value, because one call
    // writes only its own channel of the interleaved output.
    for (size_t i = 1; i < out.size(); i += 2) ASSERT_EQ(out[i], 1234) << i;
    EXPECT_EQ(out[2 * 8 * 32], 13265);
}

TEST(Polyphase, SlotOutOfRangeWritesNothing) {
    Channel c;
    // 16 is the first slot number that is out of range.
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

namespace {

using GranuleKernel = int (*)(int32_t* const*, int16_t*, int32_t* const*, uint32_t*, uint32_t);

struct NamedKernel {
    const char* name;
    GranuleKernel kernel;
};

// The granule kernels this processor can run: the chosen one and every vector form.
std::vector<NamedKernel> granuleKernels() {
    std::vector<NamedKernel> kernels{{"chosen", polyphaseGranule}};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) kernels.push_back({"avx2", polyphaseGranuleAvx2});
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        kernels.push_back({"avx512", polyphaseGranuleAvx512});
#endif
    return kernels;
}

}  // namespace

TEST(Polyphase, GranulesGiveTheSamplesAndHistoryOfSlotBySlotSynthesis) {
    // Random granules through every granule kernel and the portable slot-by-slot path, mono and
    // stereo, with the channels' histories in and out of step, at ordinary levels and at extreme
    // ones where the sums wrap and the samples clip.
    for (const NamedKernel& k : granuleKernels()) {
        std::mt19937 rng(9);
        for (uint32_t nch : {1u, 2u}) {
            for (uint32_t startRight : {0u, 0u, 7u}) {
                std::vector<int32_t> fast(2 * 1024, 0), reference(2 * 1024, 0);
                uint32_t fastSlots[2] = {0, startRight}, referenceSlots[2] = {0, startRight};
                for (int granule = 0; granule < 6; ++granule) {
                    int32_t range = granule == 4 ? 0x7FFFFFFF : 1 << 25;
                    std::uniform_int_distribution<int32_t> value(-range, range);
                    std::vector<int32_t> samples(2 * 576);
                    for (auto& v : samples) v = value(rng);
                    std::vector<int32_t> copy = samples;
                    std::vector<int16_t> viaFast(576 * nch, 1), viaReference(576 * nch, 2);
                    int32_t* fastSamples[2] = {samples.data(), samples.data() + 576};
                    int32_t* referenceSamples[2] = {copy.data(), copy.data() + 576};
                    int32_t* fastHistory[2] = {fast.data(), fast.data() + 1024};
                    int32_t* referenceHistory[2] = {reference.data(), reference.data() + 1024};
                    ASSERT_EQ(k.kernel(fastSamples, viaFast.data(), fastHistory, fastSlots, nch), 0);
                    ASSERT_EQ(polyphaseGranulePortable(referenceSamples, viaReference.data(), referenceHistory,
                                                       referenceSlots, nch),
                              0);
                    ASSERT_EQ(viaFast, viaReference) << k.name << " nch " << nch << " granule " << granule;
                    ASSERT_EQ(fast, reference) << k.name << " nch " << nch << " granule " << granule;
                    ASSERT_EQ(fastSlots[0], referenceSlots[0]) << k.name;
                    ASSERT_EQ(fastSlots[1], referenceSlots[1]) << k.name;
                }
            }
        }
    }
}

TEST(Polyphase, NoWindowSumComesNearTheLimitOf64Bits) {
    // The vector kernels round as (sum + 2^38) >> 39, the portable one as ((sum >> 32) + 64) >> 7:
    // the same for every sum that 2^38 added cannot carry past 2^63. Each output adds at most the
    // sum of its coefficients' magnitudes times 2^31 (history values are 32-bit), so that bound
    // decides it for every stream, damaged ones included.
    std::array<uint64_t, 32> magnitudes{};
    for (int age = 0; age < 16; ++age) {
        for (int i = 0; i < 16; ++i) {
            magnitudes[static_cast<size_t>(i)] += static_cast<uint64_t>(std::llabs(synthWindowDirect[age][i]));
            magnitudes[i == 0 ? 16u : static_cast<size_t>(32 - i)] += static_cast<uint64_t>(std::llabs(synthWindowMirror[age][i]));
        }
        if (age & 1) magnitudes[0] += static_cast<uint64_t>(std::llabs(synthWindowOddFirst[age / 2][0]));
    }
    const uint64_t largest = *std::max_element(magnitudes.begin(), magnitudes.end());
    const uint64_t limit = (uint64_t{1} << 63) - (uint64_t{1} << 38);
    EXPECT_LT(largest, limit >> 31) << "a window sum of 32-bit history values could reach 2^63 - 2^38";
}

TEST(Polyphase, GranuleWithASlotOutOfRangeWritesNothing) {
    for (const NamedKernel& k : granuleKernels()) {
        std::vector<int32_t> samples(2 * 576, 1 << 23), history(2 * 1024, 0);
        std::vector<int16_t> out(2 * 576, 7);
        int32_t* s[2] = {samples.data(), samples.data() + 576};
        int32_t* h[2] = {history.data(), history.data() + 1024};
        uint32_t slots[2] = {3, 16};
        EXPECT_EQ(k.kernel(s, out.data(), h, slots, 2), -2) << k.name;
        EXPECT_EQ(slots[0], 3u) << k.name;
        for (int16_t v : out) ASSERT_EQ(v, 7) << k.name;
        for (int32_t v : history) ASSERT_EQ(v, 0) << k.name;
    }
}
