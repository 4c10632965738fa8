/*
 * Converts names between UTF-16 and UTF-8 and compares them ignoring case. The three decoding
 * entry points share decodeUtf8 and differ in what a malformed byte becomes: U+FFFD, a Latin-1
 * character or failure of the whole call. Comparison folds one code unit at a time through
 * foldCase, independent of any locale. Nothing here keeps state between calls.
 */
#include "platform/kernel/wide_text.h"

namespace platform {
namespace {

constexpr char32_t replacement = 0xFFFD;

// The lead byte carries the length and top bits, each later byte six more: U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left after the subtraction split into two halves: U+1F600 leaves 0xF600,
        // giving D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A high surrogate at the end or before anything but a low one consumes only itself, so
        // the next unit is still decoded.
        if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHigh(c) || isLow(c)) {
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

namespace {

// What decoding does with a byte that starts no well-formed sequence.
enum class Malformed { replace, fail, asLatin1 };

// Decodes UTF-8. A malformed sequence becomes U+FFFD, or the byte as a Latin-1 character, and
// decoding resynchronises on the next byte; or the first one fails the whole decode.
bool decodeUtf8(std::string_view text, std::u16string& out, Malformed malformed) {
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // Counts the continuation bytes the lead announces; -1 marks a stray continuation byte or
        // an impossible lead.
        int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The sign is tested first because -1 must not enter the unsigned sum; the second test
        // keeps the reads below inside the text.
        bool ok = extra > 0 && i + extra < text.size();
        char32_t c = ok ? lead & (0x3F >> extra) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // !ok must come first, as extra may be -1 and would index outside the array. The minimum
        // rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (!ok || c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            if (malformed == Malformed::fail) return false;
            out += static_cast<char16_t>(malformed == Malformed::asLatin1 ? lead : replacement);
            // Skips just the bad lead, so E2 41 still yields the "A" after its replacement.
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    decodeUtf8(text, out, Malformed::replace);
    return out;
}

bool fromUtf8(std::string_view text, std::u16string* out) {
    // Decoded aside because a failure can come after a valid beginning has already been appended.
    std::u16string decoded;
    if (!decodeUtf8(text, decoded, Malformed::fail)) return false;
    *out = std::move(decoded);
    return true;
}

std::u16string nameFromHost(std::string_view hostName) {
    std::u16string out;
    decodeUtf8(hostName, out, Malformed::asLatin1);
    return out;
}

WCHAR foldCase(WCHAR c) {
    if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - 0x20);
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : static_cast<WCHAR>(c - 0x20);  // Latin-1, not the division sign
    // The capital of U+00FF lies outside Latin-1, so the fixed offset does not apply.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower on even/odd code points, except the range
        // 0x139..0x148 and 0x179..0x17E where the pairs start on odd ones.
        bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // 0x13A folds to 0x139 here, while 0x101 folds to 0x100 below.
        if (oddPairs) return (c & 1) ? c : static_cast<WCHAR>(c - 1);
        return (c & 1) ? static_cast<WCHAR>(c - 1) : c;
    }
    // Final sigma (0x3C2) stays as it is, since 0x3A2 is not a letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<WCHAR>(c - 0x20);  // Greek
    if (c >= 0x430 && c <= 0x44F) return static_cast<WCHAR>(c - 0x20);  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return static_cast<WCHAR>(c - 0x50);
    return c;
}

int compareNoCase(std::u16string_view a, std::u16string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        WCHAR x = foldCase(a[i]);
        WCHAR y = foldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal common part the shorter name sorts first: "AB" comes before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

size_t wideLength(LPCWSTR text) {
    size_t n = 0;
    // Null counts as an empty string.
    if (text) {
        while (text[n]) ++n;
    }
    return n;
}

}  // namespace platform
