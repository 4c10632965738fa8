// Every chain kernel, and the one chosen at start-up, against the plain per-sample form (every
// sample of every channel through biquadStep, stage after stage): the same samples and the
// same state after every buffer, for designed filters and for wild coefficients whose sums wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "eq/eq_chain.h"
#include "eq/eq_process.h"

namespace {

using Filters = std::array<EqFilter, EQ_BAND_COUNT>;

// Samples are interleaved, so i % channels selects each channel's own state: in stereo, sample 5
// is frame 2, channel 1. Between stages x stays a 32-bit value and only the last stage's result is
// clipped to 16 bits. A kernel that clipped after each stage would differ as soon as an early
// stage left the range and a later one brought the signal back.
void referenceChain(Filters& f, int count, int16_t* buffer, uint32_t frames, uint32_t channels) {
    for (uint32_t i = 0; i < frames * channels; ++i) {
        int32_t x = buffer[i];
        for (int k = 0; k < count; ++k) {
            EqFilter& filter = f[static_cast<size_t>(k)];
            x = biquadStep(filter.c, filter.state[i % channels], x);
        }
        buffer[i] = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
    }
}

// The tests run channel counts from 1 to maxChannels, so a kernel that handles mono only must
// lower it. A kernel with available false is still listed, but its tests are skipped.
struct ChainKernel {
    const char* name;
    EqChainKernel run;
    bool available;
    uint32_t maxChannels = 2;
};

void PrintTo(const ChainKernel& kernel, std::ostream* os) { *os << kernel.name; }

std::vector<ChainKernel> chainKernels() {
    std::vector<ChainKernel> kernels{{"portable", eqRunChainPortable, true}};
#if defined(__x86_64__)
    kernels.push_back({"avx512", eqRunChainAvx512,
                       __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")});
    // eqRunChainMono takes no channel count, so the lambda drops that argument to fit
    // EqChainKernel. The trailing 1 is maxChannels, which keeps the tests from handing it
    // interleaved stereo.
    kernels.push_back({"mono",
                       [](EqFilter* const* f, int count, int16_t* buffer, uint32_t frames, uint32_t) {
                           eqRunChainMono(f, count, buffer, frames);
                       },
                       __builtin_cpu_supports("avx512f") != 0, 1});
#endif
    kernels.push_back({"chosen", eqRunChain, true});
    return kernels;
}

class EqChainKernels : public ::testing::TestWithParam<ChainKernel> {
protected:
    // A skip raised in SetUp keeps the test body from running, so no kernel executes instructions
    // the processor does not have.
    void SetUp() override {
        if (!GetParam().available)
            GTEST_SKIP() << "the processor lacks what the " << GetParam().name << " kernel needs";
    }

    // Runs the kernel and the reference over the same input, cut into buffers of random
    // sizes (down to a single frame, fewer than the stages), and compares after each buffer.
    void expectSameAsReference(const Filters& start, int count, uint32_t channels, std::mt19937& rng) {
        // Both copies keep their state from one buffer to the next, so a kernel that saves wrong
        // history at the end of one buffer fails there or in the next.
        Filters expected = start, actual = start;
        EqFilter* chain[EQ_BAND_COUNT];
        for (int k = 0; k < count; ++k) chain[k] = &actual[static_cast<size_t>(k)];
        std::uniform_int_distribution<int> sample(-32768, 32767);
        for (uint32_t frames : {1u, 2u, 3u, 4608u, 5u, 777u, 1u, 4096u}) {
            std::vector<int16_t> in(frames * channels);
            // About one sample in four spans the full 16-bit range; the others are divided by 8
            // and lie between -4096 and 4095.
            for (auto& s : in) s = static_cast<int16_t>(rng() % 4 == 0 ? sample(rng) : sample(rng) / 8);
            std::vector<int16_t> want = in, got = in;
            referenceChain(expected, count, want.data(), frames, channels);
            GetParam().run(chain, count, got.data(), frames, channels);
            ASSERT_EQ(got, want) << count << " stages, " << channels << " channels, " << frames << " frames";
            for (int k = 0; k < count; ++k) {
                // Channel 1 is compared after mono runs too: the reference leaves it alone there,
                // so the kernel must as well.
                for (uint32_t ch = 0; ch < 2; ++ch) {
                    const EqChannelState& a = actual[static_cast<size_t>(k)].state[ch];
                    const EqChannelState& b = expected[static_cast<size_t>(k)].state[ch];
                    ASSERT_TRUE(a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2)
                        << "stage " << k << " channel " << ch;
                }
            }
        }
    }
};

// Stable second-order sections: a peak or a dip, within what the design makes.
EqCoefficients designedLike(std::mt19937& rng) {
    // A radius below 1 puts the poles of 1 + a1/z + a2/z^2 inside the unit circle, which keeps the
    // section stable. Coefficients are scaled by 2^23: a radius of 0.5 gives a2 = 0.25, stored as
    // 2097152.
    std::uniform_real_distribution<double> r(0.05, 0.95), g(0.5, 2.0);
    double radius = r(rng), angle = r(rng) * 3.0, gain = g(rng);
    double a1 = -2 * radius * std::cos(angle), a2 = radius * radius;
    auto q23 = [](double v) { return static_cast<int32_t>(std::lround(v * (1 << 23))); };
    return EqCoefficients{q23(gain), q23(a1 * gain * 0.9), q23(a2 * gain * 0.8), q23(a1), q23(a2)};
}

}  // namespace

TEST_P(EqChainKernels, DesignedFiltersGiveTheReferenceSamplesAndState) {
    std::mt19937 rng(5);
    for (uint32_t channels = 1; channels <= GetParam().maxChannels; ++channels) {
        for (int count = 1; count <= EQ_BAND_COUNT; ++count) {
            Filters f{};
            for (auto& filter : f) filter.c = designedLike(rng);
            expectSameAsReference(f, count, channels, rng);
        }
    }
}

// Coefficients and starting state cover the whole int32_t range, so a kernel must wrap its sums
// exactly where biquadStep does. The state of channel 1 starts random as well, so a mono kernel
// that cleared it would be caught.
TEST_P(EqChainKernels, WildCoefficientsAndStateWrapAsTheReferenceDoes) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    for (uint32_t channels = 1; channels <= GetParam().maxChannels; ++channels) {
        for (int count = 1; count <= EQ_BAND_COUNT; ++count) {
            Filters f{};
            for (auto& filter : f) {
                filter.c = EqCoefficients{any(rng), any(rng), any(rng), any(rng), any(rng)};
                for (auto& s : filter.state) s = EqChannelState{any(rng), any(rng), any(rng), any(rng)};
            }
            expectSameAsReference(f, count, channels, rng);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EqChain, EqChainKernels, ::testing::ValuesIn(chainKernels()),
                         [](const auto& kernel) { return std::string(kernel.param.name); });
