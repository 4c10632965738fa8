/*
 * Scatters each window's bands, up to that window's bound, into the six-line slots of the 18-line
 * subbands and zeroes what remains below the limit.
 */
#include "decoder/reorder.h"

#include "decoder/fill_words.h"

void reorderShort(const int32_t* source, int32_t* dest, const uint16_t* shortStart, bool mixed,
                  const ShortBounds& bounds, uint32_t count) {
    if (mixed) copyWords(source, dest, 36);
    uint32_t limit = 6 * ((count + 17) / 18);  // window lines below subband ceil(count / 18)
    for (uint32_t w = 0; w < 3; ++w) {
        uint32_t f = shortStart[bounds.first];
        for (uint32_t b = bounds.first; b < bounds.bound[w]; ++b) {
            uint32_t start = shortStart[b], width = shortStart[b + 1] - start;
            const int32_t* window = source + 3 * start + w * width;
            // Line f = 8 of window 1 goes to 18 * 1 + 6 + 2 = 26.
            for (uint32_t i = 0; i < width; ++i, ++f) dest[18 * (f / 6) + 6 * w + f % 6] = window[i];
        }
        for (; f < limit; ++f) dest[18 * (f / 6) + 6 * w + f % 6] = 0;
    }
}
