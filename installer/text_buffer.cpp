/*
 * Measures all parts before copying any, so a refusal changes nothing.
 */
#include "installer/text_buffer.h"

#include <cstring>

bool appendText(char* buffer, size_t size, std::initializer_list<const char*> parts) {
    size_t length = std::strlen(buffer);
    size_t added = 0;
    for (const char* part : parts) added += std::strlen(part);
    // At size 512, a total of 511 fits; 512 would leave no terminator byte.
    if (length + added >= size) return false;
    for (const char* part : parts) {
        size_t n = std::strlen(part);
        std::memcpy(buffer + length, part, n);
        length += n;
    }
    buffer[length] = '\0';
    return true;
}
