// Requantization: values pinned by the format, saturation, and accuracy across every magnitude.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "decoder/requantize.h"

namespace {

// Feeds quantized lines through requantizeRun and checks both its status and its Q26 output, in
// which magnitude 1 at exponent 0 is 67108864. Single values pass through this helper, which works
// in place on one line and expects status 0, so a rejected value fails here and not only at the
// comparison. The tests move from pinned values to a sweep against floating point, then compare
// requantizeRun with requantizeRunPortable bit for bit.
int32_t requantizeOne(int32_t x, int32_t exponent) {
    int32_t v = x;
    EXPECT_EQ(requantizeRun(&v, &v, 1, exponent), 0);
    return v;
}

}  // namespace

// The exponent counts quarter powers of two downwards, so {1, 4} is half of {1, 0}. Q26 leaves
// room for values below 32: 15^(4/3) is about 37 and saturates, and 8206 at exponent 49 still
// comes to about 34. The limits are symmetric, so the negative one is -0x7FFFFFFF.
TEST(Requantize, PinnedValues) {
    struct Case {
        int32_t x, exponent, expected;
    } cases[] = {
        {1, 0, 67108864},  {-1, 0, -67108864}, {1, 4, 33554432},   {2, 0, 169103740},
        {15, 0, 0x7FFFFFFF}, {-15, 0, -0x7FFFFFFF}, {8206, 49, 0x7FFFFFFF}, {100, 400, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(requantizeOne(c.x, c.exponent), c.expected) << c.x << " E " << c.exponent;
}

TEST(Requantize, MagnitudesAbove8206AreRejectedAfterTheLinesBefore) {
    int32_t lines[3] = {1, 8207, 1};
    EXPECT_EQ(requantizeRun(lines, lines, 3, 0), -2);
    EXPECT_EQ(lines[0], 67108864);
    // At exponent 200 the result is far below one unit, yet the status must still be 0: the
    // magnitude alone decides rejection.
    int32_t ok = -8206;
    EXPECT_EQ(requantizeRun(&ok, &ok, 1, 200), 0);
}

TEST(Requantize, EveryMagnitudeIsWithinItsTruncationOfTheExactValue) {
    for (int32_t exponent : {0, 3, 17, 50, 61, 90, 130, 211}) {
        for (int32_t x = 1; x <= kLargestQuantized; ++x) {
            double exact = std::pow(x, 4.0 / 3.0) * std::pow(2.0, -exponent / 4.0) * 67108864.0;
            int32_t got = requantizeOne(x, exponent);
            if (exact >= 2147483647.0) {
                ASSERT_EQ(got, 0x7FFFFFFF) << x << " E " << exponent;
                continue;
            }
            double error = exact - got;  // truncation: never above the exact value by more than rounding noise
            // One unit covers the truncation. The relative part matters for large results: near
            // 2^31 it allows about 64 units.
            ASSERT_LE(std::fabs(error), 1.0 + 3e-8 * exact) << x << " E " << exponent;
            ASSERT_EQ(requantizeOne(-x, exponent), -got);
        }
    }
}

TEST(Requantize, NegativeExponentsScaleUpAndSaturate) {
    EXPECT_EQ(requantizeOne(1, -4), 134217728);
    EXPECT_EQ(requantizeOne(200, -40), 0x7FFFFFFF);
    EXPECT_EQ(requantizeOne(-3, -200), -0x7FFFFFFF);
}

TEST(Requantize, VectorAndPortableRunsAgree) {
    // Runs of every length up to 20 (the vector path works in groups of eight), magnitudes of
    // every range, exponents from loud to silent.
    std::vector<int32_t> lines;
    for (int32_t x = -kLargestQuantized; x <= kLargestQuantized; x += 37) lines.push_back(x);
    for (int32_t x = -15; x <= 15; ++x) lines.push_back(x);
    for (int32_t exponent : {-9, 0, 1, 4, 5, 6, 7, 42, 99, 116, 127, 250}) {
        // The bound keeps the longest run, 20 lines, inside the vector. Such a run is two groups
        // of eight plus a tail of four.
        for (size_t start = 0; start + 20 < lines.size(); start += 13) {
            for (uint32_t count = 1; count <= 20; ++count) {
                std::vector<int32_t> a(lines.begin() + static_cast<long>(start), lines.begin() + static_cast<long>(start + count));
                std::vector<int32_t> b = a;
                ASSERT_EQ(requantizeRun(a.data(), a.data(), count, exponent), requantizeRunPortable(b.data(), b.data(), count, exponent));
                ASSERT_EQ(a, b) << "start " << start << " count " << count << " E " << exponent;
            }
        }
    }
    // 8207 sits at index 7, the last place of the first group of eight, with one more line behind
    // it.
    int32_t tooLarge[9] = {1, 2, 3, 4, 5, 6, 7, 8207, 1};
    EXPECT_EQ(requantizeRun(tooLarge, tooLarge, 9, 0), -2);
}
