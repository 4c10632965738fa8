/*
 * Formats into a 256-byte narrow buffer, then widens it, so a result never exceeds 255 characters
 * whatever the capacity.
 */
#include "ui/panel/wide_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

size_t formatWide(WCHAR* out, size_t capacity, const char* pattern, ...) {
    if (capacity == 0) return 0;
    char text[256];
    va_list args;
    va_start(args, pattern);
    int length = std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    // vsnprintf returns the uncut length, or a negative value on error, which yields an empty
    // string.
    size_t count = length < 0 ? 0 : std::min({static_cast<size_t>(length), sizeof text - 1, capacity - 1});
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[count] = 0;
    return count;
}
