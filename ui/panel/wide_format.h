#pragma once
// printf formatting into a wide buffer, for the panel's numbers and captions (ASCII text only).

#include <cstddef>

#include "platform/types.h"

// Formats like snprintf and widens each byte into `out` (always terminated, cut to fit).
// Returns the characters written.
size_t formatWide(WCHAR* out, size_t capacity, const char* pattern, ...) __attribute__((format(printf, 3, 4)));
