#pragma once
// Wide text as the platform handles it: UTF-16 names, UTF-8 on the host, and the platform's
// case-insensitive comparison of names.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string toUtf16(std::string_view text);

// UTF-8 to UTF-16, strictly: false (and *out untouched) when the bytes are not valid UTF-8.
bool fromUtf8(std::string_view text, std::u16string* out);

// A host file name as the device shows it: UTF-8, where a byte that starts no well-formed
// sequence stands for its Latin-1 character (names copied from older systems), so that names
// that differ only in such bytes stay apart.
std::u16string nameFromHost(std::string_view hostName);

// The upper-case form of one code unit, as names are compared: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic letters fold; everything else stands as it is.
WCHAR foldCase(WCHAR c);

// Compares two names ignoring case: negative, zero or positive.
int compareNoCase(std::u16string_view a, std::u16string_view b);

inline bool equalNoCase(std::u16string_view a, std::u16string_view b) { return compareNoCase(a, b) == 0; }

// Length of a zero-terminated wide string.
size_t wideLength(LPCWSTR text);

}  // namespace platform
