#include "platform/registry/hive_lines.h"

#include <algorithm>

#include "platform/kernel/wide_text.h"

namespace platform::registry {

namespace {

// How many of the first bytes decide the encoding of a text without a mark.
constexpr size_t sniffBytes = 512;

// 0x80..0x9F of the Western code page; the five unassigned bytes stand for themselves.
constexpr char16_t ansiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Text without NULs and with every surrogate paired.
bool isWellFormed(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 0 || isLowSurrogate(text[i])) return false;
        if (isHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

char16_t fromAnsi(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? ansiHigh[byte - 0x80] : char16_t{byte}; }

LineReader::LineReader(std::string_view bytes) : bytes_(bytes) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        unitBytes_ = 2;
        at_ = 2;
    } else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        unitBytes_ = 2;
        bigEndian_ = true;
        at_ = 2;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        at_ = 3;
    } else {
        // Export text is mostly ASCII, so UTF-16 has zeros in one byte of many pairs (a
        // quarter at least, even with other scripts in the first values) and hardly any in
        // the other.
        size_t pairs = std::min(bytes.size(), sniffBytes) / 2, zeroFirst = 0, zeroSecond = 0;
        for (size_t i = 0; i < pairs; ++i) {
            zeroFirst += byte(2 * i) == 0;
            zeroSecond += byte(2 * i + 1) == 0;
        }
        if (zeroSecond * 4 >= pairs && zeroFirst * 4 < zeroSecond) {
            unitBytes_ = 2;
        } else if (zeroFirst * 4 >= pairs && zeroSecond * 4 < zeroFirst) {
            unitBytes_ = 2;
            bigEndian_ = true;
        }
    }
    if (unitBytes_ == 2) bytes_ = bytes_.substr(0, at_ + (bytes_.size() - at_) / 2 * 2);  // half a unit is cut off
}

char16_t LineReader::unit(size_t at) const {
    const auto first = static_cast<unsigned char>(bytes_[at]), second = static_cast<unsigned char>(bytes_[at + 1]);
    return static_cast<char16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
}

bool LineReader::next(TextLine* line) {
    if (at_ >= bytes_.size()) return false;
    return unitBytes_ == 2 ? nextWide(line) : nextNarrow(line);
}

bool LineReader::nextNarrow(TextLine* line) {
    size_t end = bytes_.find_first_of("\r\n", at_);
    if (end == std::string_view::npos) end = bytes_.size();
    const std::string_view raw = bytes_.substr(at_, end - at_);
    line->terminated = end < bytes_.size();
    at_ = end + (bytes_.substr(end, 2) == "\r\n" ? 2 : 1);
    line->text.clear();
    line->readable = raw.find('\0') == std::string_view::npos && fromUtf8(raw, &line->text);
    if (!line->readable && ansi_ && raw.find('\0') == std::string_view::npos) {
        for (char c : raw) line->text.push_back(fromAnsi(static_cast<unsigned char>(c)));
        line->readable = true;
    }
    return true;
}

bool LineReader::nextWide(TextLine* line) {
    line->text.clear();
    line->terminated = false;
    while (at_ < bytes_.size()) {
        const char16_t c = unit(at_);
        at_ += 2;
        if (isLineEnd(c)) {
            line->terminated = true;
            if (c == u'\r' && at_ < bytes_.size() && unit(at_) == u'\n') at_ += 2;
            break;
        }
        line->text.push_back(c);
    }
    line->readable = isWellFormed(line->text);
    return true;
}

}  // namespace platform::registry
