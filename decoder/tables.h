#pragma once
// The decoder's constant tables, generated at build time from the standard's tables
// (tools/gen-tables). Fixed-point formats are stated per table.

#include <cstdint>

// Band tables, rows by sampling_frequency + 3 * ID: 22050, 24000, 16000, 44100, 48000, 32000 Hz.
extern const uint16_t longBandStart[6][23];  // scale-factor band start lines, last entry 576
extern const uint16_t shortBandStart[6][14];  // per window, last entry 192
extern const uint8_t slen1Table[16];
extern const uint8_t slen2Table[16];
extern const uint8_t partitionCounts[6][3][4];  // [case][long, short, mixed][partition]
extern const uint8_t pretab[22];
extern const uint32_t bitMasks[16];  // (1 << n) - 1

// Huffman tables in their two-level form (format in tools/gen-tables/huffman_builder.h).
struct HuffmanTable {
    uint16_t offset;  // first entry in huffmanEntries8 or huffmanEntries16
    uint8_t width;  // 8 or 16; 0 for tables 0, 4 and 14, whose regions are all zeros
    uint8_t linbits;
};
extern const HuffmanTable huffmanTables[32];
extern const uint8_t huffmanEntries8[];
extern const uint16_t huffmanEntries16[];
// The same tables in the wider lookup form of the faster kernel (format in
// tools/gen-tables/wide_huffman_builder.h); tables 0, 4 and 14 have none.
struct WideHuffmanTable {
    uint32_t offset;  // first entry in huffmanWideEntries
    uint32_t firstBits;  // bits that index the first level
};
extern const WideHuffmanTable huffmanWideTables[32];
alignas(64) extern const uint32_t huffmanWideEntries[];
extern const uint8_t linbitsTable[19];  // tables 13..31
extern const uint8_t count1TableA[52];

// Requantization.
extern const int32_t quarterPower[4];  // 2^(-f/4), Q31
extern const uint32_t smallPower[4][16];  // x^(4/3) 2^(-f/4): x = 1..3 scaled 2^28, 4..15 2^25
extern const uint32_t mediumPower[113];  // x^(4/3) for x = 16..128: scaled 2^23 below 64, else 2^21
extern const int32_t largePowerPoly[8];  // Q31
extern const int32_t largePowerMantissa[7];  // Q31
extern const uint32_t largePowerShift[7];

// Stereo: MPEG-1 intensity left factors for positions 0..6, Q31.
extern const int32_t intensityLeft[7];

// Hybrid filterbank.
extern const int32_t aliasFactors[16];  // cs0, ca0, cs1, ca1, ... Q31
extern const int32_t imdctCos9[4][8];  // cos(pi (2n + 1) j / 18), n = 0..3, j = 1..8, Q30
extern const int32_t imdctOddScale[9];  // 1 / (2 cos(pi (2n + 1) / 36)), Q28
extern const int32_t imdctWindow[3][36];  // window / (8 cos(pi (2m + 1) / 72)) with sign, Q29
extern const int32_t imdctShortCos[36];  // cos(pi (2n + 1)(2k + 1) / 24), [n][k], Q30
extern const int32_t shortWindow[12];  // sin(pi / 12 (i + 0.5)), Q31

// Polyphase synthesis.
// The window D in Q30, one coefficient per 64-bit lane, in the order the history rows are read
// (decoder/synth_history.h): at age a, row lane i adds synthWindowDirect[a][i] x V to output i
// and synthWindowMirror[a][i] x V to output 32 - i (lane 0: output 16); odd ages also add
// synthWindowOddFirst[a / 2][0] x V[0] to output 0.
alignas(64) extern const int64_t synthWindowDirect[16][16];
alignas(64) extern const int64_t synthWindowMirror[16][16];
alignas(64) extern const int64_t synthWindowOddFirst[8][4];  // the coefficient, then three zeros
extern const int32_t dctFactors[31];  // Lee's factors for N = 32 (Q27), 16 (Q28), 8, 4, 2 (Q31)
