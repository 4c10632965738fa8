// The generated tables hold the values the decoder's formats are defined by.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "data_files.h"
#include "decoder/tables.h"

TEST(GeneratedTables, BandTablesMatchTheData) {
    BandTables bands;
    ASSERT_TRUE(readBandTables(ORVIX_TABLE_DIR "/band-tables.txt", bands));
    for (int row = 0; row < 6; ++row) {
        for (int i = 0; i < 23; ++i) EXPECT_EQ(longBandStart[row][i], bands.longStart[row][i]);
        for (int i = 0; i < 14; ++i) EXPECT_EQ(shortBandStart[row][i], bands.shortStart[row][i]);
    }
    EXPECT_EQ(longBandStart[3][8], 36);  // 44.1 kHz: eight long bands end at line 36
    EXPECT_EQ(longBandStart[0][6], 36);  // 22.05 kHz: six
    EXPECT_EQ(pretab[15], 2);
    EXPECT_EQ(partitionCounts[2][2][0], 15);
}

TEST(GeneratedTables, SynthesisWindowIsTheDataInQ30) {
    std::array<int32_t, 512> d{};
    ASSERT_TRUE(readSynthesisWindow(ORVIX_TABLE_DIR "/synthesis-window.txt", d));
    // Every coefficient D[j + 32 a] in Q30 is where output j reads the slot of age a; the sign
    // of a mirrored V value (V[32 - i] = -V[i] at even ages, V[32] = -V[0]) is in the entry.
    int64_t largest = 0;
    for (int a = 0; a < 16; ++a) {
        for (int j = 0; j < 32; ++j) {
            int64_t expected = int64_t{d[j + 32 * a]} * 16384, entry;
            if (j == 0) entry = a & 1 ? -synthWindowOddFirst[a / 2][0] : synthWindowDirect[a][0];
            else if (j < 16) entry = synthWindowDirect[a][j];
            else if (j == 16) entry = synthWindowMirror[a][0];
            else entry = a & 1 ? synthWindowMirror[a][32 - j] : -synthWindowMirror[a][32 - j];
            if (j == 16 && !(a & 1)) expected = 0;  // V[16] = 0: nothing to weigh
            EXPECT_EQ(entry, expected) << "age " << a << " output " << j;
            largest = std::max(largest, entry);
        }
    }
    EXPECT_EQ(largest, 0x49478000);
}

TEST(GeneratedTables, FactorsHaveTheStatedValues) {
    const int32_t quarter[4] = {0x7FFFFFFF, 0x6BA27E65, 0x5A82799A, 0x4C1BF829};
    for (int f = 0; f < 4; ++f) EXPECT_EQ(quarterPower[f], quarter[f]);
    const int32_t left[7] = {0, 0x1B0CB175, 0x2ED9EBA1, 0x40000000, 0x5126145F, 0x64F34E8B, 0x7FFFFFFF};
    for (int p = 0; p < 7; ++p) EXPECT_EQ(intensityLeft[p], left[p]);
    const uint32_t mantissa[7] = {0x6597FA94, 0x7FFFFFFF, 0x50A28BE6, 0x6597FA94, 0x7FFFFFFF, 0x50A28BE6, 0x6597FA94};
    const uint32_t shift[7] = {20, 19, 17, 16, 15, 13, 12};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(static_cast<uint32_t>(largePowerMantissa[k]), mantissa[k]);
        EXPECT_EQ(largePowerShift[k], shift[k]);
    }
    const uint8_t linbits[19] = {0, 0, 0, 1, 2, 3, 4, 6, 8, 10, 13, 4, 5, 6, 7, 8, 9, 11, 13};
    for (int i = 0; i < 19; ++i) EXPECT_EQ(linbitsTable[i], linbits[i]);
    // Power tables: rounded x^(4/3) 2^(-f/4) at their scales.
    EXPECT_EQ(smallPower[0][1], 1u << 28);
    EXPECT_EQ(smallPower[0][8], 16u << 25);
    EXPECT_EQ(mediumPower[64 - 16], 256u << 21);
    EXPECT_EQ(smallPower[2][3], static_cast<uint32_t>(std::nearbyint(std::pow(3.0, 4.0 / 3.0) * std::pow(2.0, -0.5) * (1 << 28))));
}
