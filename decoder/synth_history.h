#pragma once
// The layout of the polyphase history. Each slot row is 32 lanes of 64 bits, a Q24 V value in
// the low word of each lane and 0 in the high word, so that a 32 x 32 -> 64-bit vector multiply
// takes four values per load and nothing has to be shuffled between the multiplications:
//   lanes 0..15   V[0..15]             read while the slot's age is even
//   lanes 16..31  V[48], V[33..47]     read while it is odd: lane 16 + i holds V[32 + i] (i > 0)
// Lane i of the bank that is read feeds output i and output 32 - i (lane 0 of the odd bank:
// output 16), each with its own window coefficient. The other V values follow from these:
// V[16] = 0, V[17..31] = -V[15..1], V[32] = -V[0], V[49..63] = V[47..33].

#include <cstdint>

#include "decoder/decoder_state.h"

constexpr uint32_t kOddBankWord = 32;  // first word of lanes 16..31 in a row

// The row of history slot `slot` (0..15).
inline int32_t* historyRow(int32_t* history, uint32_t slot) { return history + slot * kHistoryWordsPerSlot; }
inline const int32_t* historyRow(const int32_t* history, uint32_t slot) { return history + slot * kHistoryWordsPerSlot; }

// Writes the 32 values X[0..31] of the matrixing transform (V[i] = X[16 + i], V[32 + i] =
// -X[16 - i], V[48] = -X[0]) into a row.
inline void storeHistoryRow(const int32_t* x, int32_t* row) {
    for (uint32_t i = 0; i < 16; ++i) {
        row[2 * i] = x[16 + i];
        row[kOddBankWord + 2 * i] = i == 0 ? -x[0] : -x[16 - i];
        row[2 * i + 1] = row[kOddBankWord + 2 * i + 1] = 0;
    }
}

// V[i] (i = 0..63) of a row, for checking the transform against its definition.
inline int32_t historyValue(const int32_t* row, uint32_t i) {
    if (i < 16) return row[2 * i];
    if (i < 32) return i == 16 ? 0 : -row[2 * (32 - i)];
    if (i == 32) return -row[0];
    uint32_t k = i <= 48 ? i : 96 - i;  // V[49..63] = V[47..33]
    return row[kOddBankWord + 2 * (k == 48 ? 0 : k - 32)];
}
