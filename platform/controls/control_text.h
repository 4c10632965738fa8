#pragma once
// Handing a control's text to a caller's buffer. Used inside platform/controls only.

#include <algorithm>
#include <string_view>

#include "platform/types.h"

namespace platform::controls {

// Copies as much of `text` as fits into buffer[capacity] with a terminating zero; returns the
// number of characters copied (0 when there is no room at all).
inline int copyText(std::u16string_view text, LPWSTR buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

}  // namespace platform::controls
