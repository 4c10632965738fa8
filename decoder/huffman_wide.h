#pragma once
// The faster big-value decoder: each pair from the wide lookup (a first level of up to ten bits
// that resolves the code and the signs inside those bits at once), instead of four bits and
// then a bit per step. Same values, same bits taken, same stop at the reader's limit as the
// two-level decoder, on any input. Only for newer x86-64 processors (x86-64-v3: the shifts by
// a register count of BMI2 keep the step from one pair to the next short).

#include <cstdint>

#include "decoder/bit_reader.h"

#if defined(__x86_64__)
// As decodeBigValues (decoder/huffman.h).
int32_t* decodeBigValuesWide(BitReader& in, uint32_t table, int32_t* out, uint32_t count);
#endif
