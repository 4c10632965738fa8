/*
 * Checks the way from a band's setting to its fixed-point biquad coefficients. A table of settings
 * goes through both eqDesignBand and a separate double-precision design, and the five results may
 * differ by one Q23 unit. Smaller tests pin down the steps around it: the choice of shape, the
 * gain factor, the rounding to Q23 and the mapping of preset positions to settings. Tests built on
 * EqTest start from a reset equalizer, which matters because the preset test writes into that
 * shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "eq/eq_design.h"
#include "eq_fixture.h"

namespace {

// The values are whole numbers kept as doubles, so subtracting them from the integer coefficients
// cannot overflow.
struct Coefficients {
    double b0, b1, b2, a1, a2;  // divided by a0, in Q23 as the design rounds them
};

// value * 2^23 + 0.5, truncated toward zero.
double q23(double value) { return std::trunc(value * 8388608.0 + 0.5); }

// The cookbook biquads written out independently, in double precision.
Coefficients referenceDesign(bool lowShelf, bool highShelf, int gainDb, double fc, double q, double rate) {
    // Dividing by 40 rather than 20 makes A the square root of the linear gain: +12 dB gives A =
    // 1.995, and a peaking filter reaches A * A = 3.98 at its centre.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2 * M_PI * fc / rate;
    const double cs = std::cos(w0);
    const double sn = std::sin(w0);
    double b0, b1, b2, a0, a1, a2;
    if (lowShelf || highShelf) {
        const double s = lowShelf ? 1.0 : -1.0;  // a high shelf mirrors the cosine terms
        // This is 2 * sqrt(A) * alpha for a shelf slope of 1, so q has no influence on either
        // shelf.
        const double root = 2 * std::sqrt(A) * (sn / 2 * std::sqrt(2.0));
        b0 = A * ((A + 1) - s * (A - 1) * cs + root);
        b1 = s * 2 * A * ((A - 1) - s * (A + 1) * cs);
        b2 = A * ((A + 1) - s * (A - 1) * cs - root);
        a0 = (A + 1) + s * (A - 1) * cs + root;
        a1 = -s * 2 * ((A - 1) + s * (A + 1) * cs);
        a2 = (A + 1) + s * (A - 1) * cs - root;
    } else {
        // At 0 dB A is 1, numerator and denominator become equal, and the filter passes its input
        // unchanged.
        const double alpha = sn / (2 * q);
        b0 = 1 + alpha * A;
        b1 = -2 * cs;
        b2 = 1 - alpha * A;
        a0 = 1 + alpha / A;
        a1 = -2 * cs;
        a2 = 1 - alpha / A;
    }
    // Dividing by a0 before rounding makes the leading denominator term 1, which is why it is not
    // stored.
    return {q23(b0 / a0), q23(b1 / a0), q23(b2 / a0), q23(a1 / a0), q23(a2 / a0)};
}

// The shape flags and the corner are expectations, not inputs to eqDesignBand: both flags false
// means peaking, and expectedCorner differs from setting.centre where the design lowers the
// corner, as with 18000 Hz at a rate of 22050, where 0.4 * 22050 = 8820.
struct DesignCase {
    const char* name;
    int band;
    EqBandSetting setting;
    uint32_t rate;
    bool lowShelf, highShelf;
    double expectedCorner;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from EqTest.
class EqDesignCases : public EqTest, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(EqDesignCases, CoefficientsWithinOneUnitOfADoubleDesign) {
    const DesignCase& t = GetParam();
    EqCoefficients c = eqDesignBand(t.band, t.setting, t.rate);
    // q10 holds ten times Q, so 14 stands for 1.4.
    Coefficients r = referenceDesign(t.lowShelf, t.highShelf, t.setting.gain, t.expectedCorner, t.setting.q10 / 10.0, t.rate);
    // One unit is 2^-23, about 0.00000012, enough for two calculations that land on different
    // sides of a rounding boundary.
    EXPECT_LE(std::fabs(c.b0 - r.b0), 1.0);
    EXPECT_LE(std::fabs(c.b1 - r.b1), 1.0);
    EXPECT_LE(std::fabs(c.b2 - r.b2), 1.0);
    EXPECT_LE(std::fabs(c.a1 - r.a1), 1.0);
    EXPECT_LE(std::fabs(c.a2 - r.a2), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, EqDesignCases,
    ::testing::Values(
        // name, band, {gain, centre, q10, Q position}, rate, low shelf, high shelf, corner designed
        DesignCase{"LowShelf30HzPlus12", 0, {12, 30, 5, 1}, 44100, true, false, 30},
        DesignCase{"LowShelfQPosition0", 0, {-7, 110, 5, 0}, 48000, true, false, 110},
        DesignCase{"Band0PeakingAtQPosition2", 0, {6, 110, 10, 2}, 44100, false, false, 110},  // Q position 2: peaking
        DesignCase{"Band1Minus5", 1, {-5, 250, 10, 2}, 44100, false, false, 250},
        DesignCase{"Band2Plus12At32k", 2, {12, 1100, 14, 3}, 32000, false, false, 1100},
        DesignCase{"Band3QHalf", 3, {-12, 2500, 5, 1}, 22050, false, false, 2500},  // Q 0.5: alpha = sin(w0)
        DesignCase{"HighShelf10k", 4, {9, 10000, 20, 5}, 44100, false, true, 10000},
        DesignCase{"HighShelfCornerHeldAt8820", 4, {4, 18000, 20, 5}, 22050, false, true, 8820},  // corner held at 0.4 x rate
        DesignCase{"Band4PeakingCornerHeld", 4, {-3, 16000, 17, 4}, 16000, false, false, 6400}),
    [](const ::testing::TestParamInfo<DesignCase>& c) { return std::string(c.param.name); });

TEST_F(EqTest, OutOfRangeGainDesignsAsZeroDecibels) {
    EqCoefficients wild = eqDesignBand(2, {40, 1000, 14, 3}, 44100);
    EqCoefficients flat = eqDesignBand(2, {0, 1000, 14, 3}, 44100);
    EXPECT_EQ(wild.b0, flat.b0);
    EXPECT_EQ(wild.a2, flat.a2);
    // A flat peaking band: b0 = a0 and b2 = a2 before normalising.
    EXPECT_EQ(flat.b0, 1 << 23);
    // With A = 1 both are (1 - alpha) / (1 + alpha), so they must round to the same integer.
    EXPECT_EQ(flat.b2, flat.a2);
}

TEST_F(EqTest, LowShelfAtThirtyHertzBoostsAndHasNegativeFirstTaps) {
    EqCoefficients c = eqDesignBand(0, {12, 30, 5, 1}, 44100);
    EXPECT_GT(c.b0, 1 << 23);
    EXPECT_LT(c.b1, 0);
    EXPECT_LT(c.a1, 0);
    // At 30 Hz the cosine is almost 1, which puts both first taps near -2.0, or -(1 << 24) in Q23.
    // The tolerance of 1 << 18 is 1/32.
    EXPECT_NEAR(c.b1, -(1 << 24), 1 << 18);
    EXPECT_NEAR(c.a1, -(1 << 24), 1 << 18);
}

// Band 0 is a shelf at Q positions 0 and 1 and band 4 at position 5; an inner band stays peaking
// at the same positions.
TEST_F(EqTest, ShapeFollowsTheQPositionOfTheOuterBands) {
    EXPECT_EQ(eqBandShape(0, 0), EqShape::lowShelf);
    EXPECT_EQ(eqBandShape(0, 1), EqShape::lowShelf);
    EXPECT_EQ(eqBandShape(0, 2), EqShape::peaking);
    EXPECT_EQ(eqBandShape(4, 4), EqShape::peaking);
    EXPECT_EQ(eqBandShape(4, 5), EqShape::highShelf);
    EXPECT_EQ(eqBandShape(2, 1), EqShape::peaking);
    EXPECT_EQ(eqBandShape(2, 5), EqShape::peaking);
}

// Adding 0.5 and then cutting toward zero treats negative values differently: -2.0 becomes
// -16777215.5 and ends one unit above -(1 << 24), and -1.6 units become -1.1 and then -1.
TEST(EqQuantize, RoundsHalfUpByTruncation) {
    struct Case {
        double value;
        int32_t expected;
    } cases[] = {
        {1.0, 1 << 23},  {-2.0, -(1 << 24) + 1},     {0.4 / 8388608, 0},     {0.6 / 8388608, 1},
        {-1.5 / 8388608, -1}, {-1.6 / 8388608, -1}, {-0.4 / 8388608, 0},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that the result was really written; starting from 0, the
        // cases that expect 0 would pass without it.
        int32_t out = 12345;
        ASSERT_TRUE(eqQuantize(c.value, &out)) << c.value;
        EXPECT_EQ(out, c.expected) << c.value;
    }
    int32_t out = 0;
    // 256 * 2^23 is 2^31, one more than an int32_t can hold. NaN and infinity are refused as well.
    EXPECT_FALSE(eqQuantize(256.0, &out));
    EXPECT_FALSE(eqQuantize(std::nan(""), &out));
    EXPECT_FALSE(eqQuantize(-HUGE_VAL, &out));
}

// The peaking alpha divides by Q, so a Q of zero has no usable design; the expected answer is the
// unit filter, which passes samples through.
TEST_F(EqTest, AZeroQDoesNotDesignGarbage) {
    EqCoefficients c = eqDesignBand(2, {6, 1000, 0, 3}, 44100);
    EXPECT_EQ(c.b0, 1 << 23);
    EXPECT_EQ(c.b1, 0);
    EXPECT_EQ(c.b2, 0);
    EXPECT_EQ(c.a1, 0);
    EXPECT_EQ(c.a2, 0);
}

// This is the factor A of the reference design, 10^(gain / 40). Gains beyond 12 dB either way give
// 1.0, which is 0 dB.
TEST(EqGainTable, HoldsTheSquareRootOfTheLinearGain) {
    EXPECT_DOUBLE_EQ(eqGainFactor(0), 1.0);
    EXPECT_NEAR(eqGainFactor(12), 1.99526231496888, 1e-14);
    EXPECT_NEAR(eqGainFactor(-12), 0.50118723362727, 1e-14);
    EXPECT_DOUBLE_EQ(eqGainFactor(13), 1.0);
    EXPECT_DOUBLE_EQ(eqGainFactor(-100), 1.0);
}

TEST_F(EqTest, PresetPositionsMapOntoBandSettings) {
    EqBandSetting low = eqSettingFromPositions(1, 0);
    EXPECT_EQ(low.gain, 6);
    EXPECT_EQ(low.centre, 100u);  // frequency position 7 of band 0
    EXPECT_EQ(low.q10, 5u);
    EXPECT_EQ(low.qPosition, 1u);
    EqBandSetting second = eqSettingFromPositions(1, 1);
    EXPECT_EQ(second.gain, -5);
    EXPECT_EQ(second.centre, 250u);
    EXPECT_EQ(second.q10, 10u);
    EXPECT_EQ(eqSettingFromPositions(5, 3).gain, -4);
    EXPECT_EQ(eqSettingFromPositions(5, 3).centre, 2500u);
    EqBandSetting high = eqSettingFromPositions(0, 4);
    EXPECT_EQ(high.gain, 0);
    EXPECT_EQ(high.centre, 10000u);
    EXPECT_EQ(high.q10, 20u);
    EXPECT_EQ(eqBandShape(4, high.qPosition), EqShape::highShelf);

    // Extreme positions: gain position 1 is +12 dB, 25 is -12 dB; a broken position does not
    // index outside the tables.
    equalizer.eqPresetPositions[3][EQ_GAIN_OFFSET + 2] = 1;
    // Each offset selects the gain, frequency or Q group within the preset's row, and the number
    // added to it is the band, so these lines change bands 2 and 3 only.
    equalizer.eqPresetPositions[3][EQ_GAIN_OFFSET + 3] = 25;
    equalizer.eqPresetPositions[3][EQ_FREQUENCY_OFFSET + 2] = 9;
    equalizer.eqPresetPositions[3][EQ_Q_OFFSET + 3] = 0;
    EXPECT_EQ(eqSettingFromPositions(3, 2).gain, 12);
    EXPECT_EQ(eqSettingFromPositions(3, 2).centre, 1980u);
    EXPECT_EQ(eqSettingFromPositions(3, 3).gain, -12);
    EXPECT_EQ(eqSettingFromPositions(3, 3).q10, 14u);
}

}  // namespace
