#pragma once
// UTF-16 (the platform's wide strings) to and from UTF-8 (the host's file names and text),
// and the platform's case-insensitive comparison of names.

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 to UTF-16. False (and *out untouched) when the bytes are not valid UTF-8.
bool fromUtf8(std::string_view bytes, std::u16string* out);

// Case folding for names: ASCII and Latin-1 letters compare without regard to case.
char16_t foldCase(char16_t c);
bool equalNoCase(std::u16string_view a, std::u16string_view b);
// Orders names as equalNoCase compares them; negative, zero or positive.
int compareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace platform
