#pragma once
// Plain 32-bit fills and copies used throughout the decoder (eight words per step, then the rest).

#include <cstdint>

// Stores count zeros (count even) and returns the position after them.
int32_t* zeroWords(int32_t* dest, uint32_t count);
// Stores count copies of value.
void fillWords(int32_t value, int32_t* dest, uint32_t count);
// Copies count words from source to dest (the ranges do not overlap).
void copyWords(const int32_t* source, int32_t* dest, uint32_t count);
