/*
 * Writes words in ascending order, eight at a time and then singly: a count of 13 makes one block
 * and five single stores, and a count of 0 touches nothing.
 */
#include "decoder/fill_words.h"

void fillWords(int32_t value, int32_t* dest, uint32_t count) {
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (uint32_t k = 0; k < 8; ++k) dest[i + k] = value;
    }
    for (; i < count; ++i) dest[i] = value;
}

int32_t* zeroWords(int32_t* dest, uint32_t count) {
    fillWords(0, dest, count);
    return dest + count;
}

void copyWords(const int32_t* source, int32_t* dest, uint32_t count) {
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (uint32_t k = 0; k < 8; ++k) dest[i + k] = source[i + k];
    }
    for (; i < count; ++i) dest[i] = source[i];
}
