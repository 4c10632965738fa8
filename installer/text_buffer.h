#pragma once
// Zusetup's fixed text buffers: 8-bit strings, terminated by a zero byte, never overrun.

#include <cstddef>
#include <initializer_list>

inline constexpr size_t kTextBufferSize = 512;

// Appends the joined `parts` to the string in `buffer` (`size` bytes). When the result and its
// terminator would not fit, nothing is appended and the result is false.
bool appendText(char* buffer, size_t size, std::initializer_list<const char*> parts);

template <size_t N>
bool appendText(char (&buffer)[N], std::initializer_list<const char*> parts) {
    return appendText(buffer, N, parts);
}

// Makes `buffer` hold exactly the joined `parts`; false, with `buffer` emptied, when they do not fit.
template <size_t N>
bool setText(char (&buffer)[N], std::initializer_list<const char*> parts) {
    buffer[0] = '\0';
    return appendText(buffer, N, parts);
}
