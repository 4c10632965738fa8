// The hybrid filterbank against double-precision references, and which subbands it transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "decoder/dct32_avx2.h"
#include "decoder/hybrid.h"
#include "decoder/imdct.h"
#include "decoder/polyphase.h"
#include "decoder/synth_history.h"

namespace {

const double kPi = 3.14159265358979323846;

// The reference window of the long transform, value i of 36. Type 0 is a single sine arch; type 1
// rises over 18 values, stays at 1 for six, falls along a shorter sine for six and ends in six
// zeros; other types get type 1 mirrored through 35 - i. With type 3, i = 5 gives k = 30 and so 0,
// while i = 12 gives k = 23 and so 1. Type 2 has no case here, so callers pass 0, 1 or 3.
double longWindow(int type, int i) {
    double normal = std::sin(kPi / 36 * (i + 0.5));
    if (type == 0) return normal;
    int k = type == 1 ? i : 35 - i;
    if (k < 18) return std::sin(kPi / 36 * (k + 0.5));
    if (k < 24) return 1;
    if (k < 30) return std::sin(kPi / 12 * (k - 18 + 0.5));
    return 0;
}

// Both ends of the range can be drawn, so an amplitude of 0x7FFFFFFF reaches down to -0x7FFFFFFF
// but not to the lowest int32_t. The generator is taken by reference and moves on, so successive
// calls give different lines.
std::vector<int32_t> randomLines(std::mt19937& rng, int n, int32_t amplitude) {
    std::uniform_int_distribution<int32_t> d(-amplitude, amplitude);
    std::vector<int32_t> v(n);
    for (auto& x : v) x = d(rng);
    return v;
}

}  // namespace

TEST(Transforms, LongImdctIsWithin14UnitsOfTheFormula) {
    std::mt19937 rng(1);
    int worst = 0;
    for (int trial = 0; trial < 300; ++trial) {
        auto x = randomLines(rng, 18, trial % 2 ? (1 << 26) : (1 << 23));
        for (int type : {0, 1, 3}) {
            int32_t y[36];
            imdctLong(x.data(), y, static_cast<uint32_t>(type));
            for (int i = 0; i < 36; ++i) {
                double sum = 0;
                for (int k = 0; k < 18; ++k) sum += x[k] * std::cos(kPi / 72 * (2 * i + 1 + 18) * (2 * k + 1));
                // The integer transform delivers a quarter of the windowed sum, hence the 0.25.
                double exact = 0.25 * longWindow(type, i) * sum;
                worst = std::max(worst, static_cast<int>(std::lround(std::fabs(exact - y[i]))));
            }
        }
    }
    // The largest error over all trials and windows is judged once, so a failure shows how far off
    // the transform gets.
    EXPECT_LE(worst, 14);
}

TEST(Transforms, ShortImdctIsWithin2UnitsOfTheFormula) {
    std::mt19937 rng(2);
    int worst = 0;
    for (int trial = 0; trial < 300; ++trial) {
        auto x = randomLines(rng, 18, 1 << 27);
        int32_t y[36];
        imdctShort(x.data(), y);
        for (int i = 0; i < 36; ++i) {
            double exact = 0;
            for (int w = 0; w < 3; ++w) {
                // Window w covers outputs 6 + 6w to 17 + 6w, so neighbours overlap by six and the
                // first and last six outputs are expected to be zero. Output 14 takes j = 8 from
                // window 0 and j = 2 from window 1; window 2 would give -4 and is skipped.
                int j = i - 6 - 6 * w;
                if (j < 0 || j >= 12) continue;
                double sum = 0;
                // The six lines of window 0 come first in the input, then those of windows 1 and
                // 2.
                for (int k = 0; k < 6; ++k) sum += x[6 * w + k] * std::cos(kPi / 24 * (2 * j + 1 + 6) * (2 * k + 1));
                exact += 0.25 * std::sin(kPi / 12 * (j + 0.5)) * sum;
            }
            worst = std::max(worst, static_cast<int>(std::lround(std::fabs(exact - y[i]))));
        }
    }
    EXPECT_LE(worst, 2);
}

TEST(Transforms, MatrixingDctIsWithin16UnitsOfTheFormula) {
    std::mt19937 rng(3);
    int worst = 0;
    for (int trial = 0; trial < 300; ++trial) {
        auto s = randomLines(rng, 32, trial % 2 ? (1 << 24) : (1 << 21));
        // dct32 works on a copy, so the reference sum below still sees the values as drawn.
        std::vector<int32_t> scratch = s;
        int32_t history[1024] = {};
        dct32(scratch.data(), history, 5);
        const int32_t* row = historyRow(history, 5);
        for (uint32_t i = 0; i < 64; ++i) {
            double exact = 0;
            for (int k = 0; k < 32; ++k) exact += std::cos((16 + i) * (2 * k + 1) * kPi / 64) * s[k];
            worst = std::max(worst, static_cast<int>(std::lround(std::fabs(exact - historyValue(row, i)))));
        }
    }
    EXPECT_LE(worst, 16);
}

#if defined(__x86_64__)
TEST(Transforms, LongSubbandsAreTheSameOnEveryPath) {
    // Whole granules of long subbands through every form the processor can run and the portable
    // one: every window, any number of subbands with signal and to flush, levels up to where the
    // arithmetic wraps (the same way in all).
    using LongSubbands = void (*)(const int32_t*, uint32_t, uint32_t, uint32_t, int32_t*, int32_t*);
    // The first form runs on any processor; the others join only when their instructions are
    // supported, because calling them elsewhere would end the test with an illegal instruction.
    std::vector<std::pair<const char*, LongSubbands>> forms{{"chosen", longSubbands}};
    if (__builtin_cpu_supports("avx2")) forms.emplace_back("avx2", longSubbandsAvx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        forms.emplace_back("avx512", longSubbandsAvx512);
    for (const auto& [name, form] : forms) {
        // Seeding again for each form gives them all the same trials, so a trial number means the
        // same data whichever form fails.
        std::mt19937 rng(5);
        std::uniform_int_distribution<uint32_t> subbands(0, 32);
        for (int trial = 0; trial < 600; ++trial) {
            // s is never below n. With n = 3 and s = 7, subbands 0 to 2 have new lines and 3 to 6
            // only deliver their old overlap.
            uint32_t n = subbands(rng), s = std::max(n, subbands(rng));
            auto lines = randomLines(rng, 576, trial % 3 == 0 ? 0x7FFFFFFF : (1 << 26));
            auto start = randomLines(rng, 576, 1 << 24);
            std::fill(start.begin() + 18 * s, start.end(), 0);  // nothing to flush above s
            uint32_t type = std::array<uint32_t, 3>{0, 1, 3}[trial % 3];
            std::vector<int32_t> overlapA = start, overlapB = start, outA(576, 5), outB(576, 5);
            form(lines.data(), n, s, type, overlapA.data(), outA.data());
            longSubbandsPortable(lines.data(), n, s, type, overlapB.data(), outB.data());
            for (uint32_t t = 0; t < 18; ++t) {
                // Output is stored slot by slot, 32 subbands to a slot. Only the first s columns
                // are compared, whereas the overlap is compared in full, so a stray write there is
                // caught.
                for (uint32_t sb = 0; sb < s; ++sb)
                    ASSERT_EQ(outA[32 * t + sb], outB[32 * t + sb])
                        << name << " trial " << trial << " slot " << t << " subband " << sb;
            }
            ASSERT_EQ(overlapA, overlapB) << name << " trial " << trial;
        }
    }
}

TEST(Transforms, AliasReductionIsTheSameOnEveryPath) {
    std::mt19937 rng(6);
    for (int trial = 0; trial < 500; ++trial) {
        auto lines = randomLines(rng, 576, trial % 3 == 0 ? 0x7FFFFFFF : (1 << 26));
        std::vector<int32_t> a = lines, b = lines;
        // Runs through 1 to 32 again and again. As 32 and 3 share no factor, every count also
        // meets the full-scale lines of each third trial.
        uint32_t n = 1 + static_cast<uint32_t>(trial % 32);
        antialias(a.data(), n);
        antialiasPortable(b.data(), n);
        ASSERT_EQ(a, b) << "trial " << trial;
    }
}

TEST(Transforms, VectorMatrixingIsIdenticalToThePortableOne) {
    using Transforms = void (*)(const int32_t* const*, int32_t* const*);
    std::vector<std::pair<const char*, Transforms>> forms;
    if (__builtin_cpu_supports("avx2")) forms.emplace_back("avx2", dct32EightAvx2);
    if (__builtin_cpu_supports("avx512f")) forms.emplace_back("avx512", dct32EightAvx512);
    if (forms.empty()) GTEST_SKIP() << "no AVX2 on this processor";
    for (const auto& [name, form] : forms) {
        std::mt19937 rng(4);
        for (int trial = 0; trial < 300; ++trial) {
            // Ordinary levels and extreme ones, where the arithmetic wraps the same way in both.
            std::vector<std::vector<int32_t>> s(8);
            const int32_t* in[8];
            int32_t portable[1024] = {}, vector[1024] = {};
            int32_t* rows[8];
            for (uint32_t i = 0; i < 8; ++i) {
                // Adding i mixes loud and ordinary inputs within one call: in trial 0, inputs 0, 3
                // and 6 are at full scale.
                s[i] = randomLines(rng, 32, (trial + i) % 3 == 0 ? 0x7FFFFFFF : (1 << 25));
                in[i] = s[i].data();
                // The eight results go to the even rows 0 to 14 in both histories. All 1024 words
                // are compared below, so a write to any other row shows as a difference.
                rows[i] = historyRow(vector, 2 * i);
                std::vector<int32_t> scratch = s[i];
                dct32(scratch.data(), portable, 2 * i);
            }
            form(in, rows);
            for (int i = 0; i < 1024; ++i)
                ASSERT_EQ(vector[i], portable[i]) << name << " trial " << trial << " word " << i;
        }
    }
}
#endif

TEST(Transforms, OnlyReachableSubbandsAreTransformedAndOldOverlapIsFlushed) {
    // The last field is the expected number of transformed subbands. Short blocks need those that
    // hold lines: 100 / 18 rounds up to 6. Long blocks may need one more, since alias reduction
    // mixes lines across subband borders: 100 lines give 7, but the 94 used further down give 6.
    // The result is at least 1 and at most 32.
    struct Case {
        uint32_t blockType, mixed, count, active;
    } cases[] = {{0, 0, 0, 1}, {0, 0, 100, 7}, {2, 0, 100, 6}, {2, 1, 20, 2}, {0, 0, 576, 32}, {3, 0, 9, 1}};
    for (const auto& c : cases) {
        std::vector<int32_t> spectrum(576, 0), out(576, 77), overlap(576, 0);
        uint32_t active = 0;
        ASSERT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), c.count, &active, c.blockType, c.mixed),
                  0);
        EXPECT_EQ(active, c.active) << c.count;
    }
    // A subband that falls silent still delivers its overlap once, and is then cleared.
    std::vector<int32_t> spectrum(576, 0), out(576, 0), overlap(576, 0);
    uint32_t active = 0;
    spectrum[18 * 5 + 3] = 1 << 26;
    ASSERT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 18 * 5 + 4, &active, 0, 0), 0);
    EXPECT_EQ(active, 6u);
    int32_t pending = overlap[5 * 18 + 2];
    ASSERT_NE(pending, 0);
    std::fill(spectrum.begin(), spectrum.end(), 0);
    // active still holds 6 from the first call, and this is how the second call knows which
    // subbands have overlap left although it gets no lines. With silent input the output is
    // exactly the stored overlap.
    ASSERT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 0, &active, 0, 0), 0);
    EXPECT_EQ(active, 1u);
    EXPECT_EQ(out[2 * 32 + 5], pending);  // slot 2 is even: no inversion
    for (int i = 0; i < 576; ++i) ASSERT_EQ(overlap[i], 0) << i;
}

TEST(Transforms, OddSubbandsChangeSignAtOddSlots) {
    std::vector<int32_t> spectrum(576, 0), out(576, 0), overlap(576, 0);
    for (int sb = 0; sb < 2; ++sb) spectrum[18 * sb + 4] = 1 << 26;
    uint32_t active = 0;
    ASSERT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 36, &active, 2, 0), 0);
    // Short blocks: both subbands see the same window-group input.
    for (int t = 0; t < 18; ++t) {
        EXPECT_EQ(out[t * 32 + 1], t % 2 ? -out[t * 32 + 0] : out[t * 32 + 0]) << t;
    }
}

TEST(Transforms, OutOfRangeArgumentsAreRejected) {
    std::vector<int32_t> spectrum(576, 0), out(576, 5), overlap(576, 0);
    uint32_t active = 0, tooMany = 33;
    // Each call breaks one limit by the smallest step: 576 lines, 32 active subbands, block type
    // 3, mixed flag 1. The fill value 5 must survive all four, so the checks have to come before
    // any output.
    EXPECT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 577, &active, 0, 0), -2);
    EXPECT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 0, &tooMany, 0, 0), -2);
    EXPECT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 0, &active, 4, 0), -2);
    EXPECT_EQ(hybridSynthesis(spectrum.data(), out.data(), overlap.data(), 0, &active, 2, 2), -2);
    EXPECT_EQ(out[0], 5);
}
