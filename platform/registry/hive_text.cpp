// The registry export text: parsing and formatting.

#include <algorithm>
#include <cstdio>

#include "platform/kernel/wide_text.h"
#include "platform/registry/hive.h"
#include "platform/registry/registry.h"

namespace platform::registry {

namespace {

// The parser compares the first line that is neither blank nor a ; comment with this text, case
// included, and formatHive writes it first. Changing it makes hives that are already saved read as
// damaged.
constexpr std::u16string_view header = u"Windows Registry Editor Version 5.00";
constexpr size_t bytesPerHexLine = 24;

// A carriage return is stripped only at the end, which lets text with CRLF line ends be split at
// the line feed alone.
std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
    return s;
}

// A leading FF FE selects little-endian UTF-16; everything else is read as UTF-8, with or without
// its byte order mark.
bool decodeText(std::string_view bytes, std::u16string* text) {
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
        // Two-byte units need an even count, which also keeps bytes[i + 1] inside the buffer
        // below.
        if (bytes.size() % 2 != 0) return false;
        text->clear();
        for (size_t i = 2; i < bytes.size(); i += 2) {
            // The low byte comes first, so 41 00 becomes 0x0041. The casts to uint8_t keep bytes
            // of 0x80 and up from being sign-extended into the high half.
            text->push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
        }
        return true;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // A zero byte is valid UTF-8 and would pass the conversion, so it is refused here. ASCII
    // characters stored as UTF-16 without the mark are caught this way.
    if (bytes.find('\0') != std::string_view::npos) return false;
    return fromUtf8(bytes, text);
}

// A quoted string with \\ and \" escapes, starting at s[*at] == '"'; *at ends after the quote.
bool readQuoted(std::u16string_view s, size_t* at, std::u16string* out) {
    if (*at >= s.size() || s[*at] != u'"') return false;
    out->clear();
    for (size_t i = *at + 1; i < s.size(); ++i) {
        if (s[i] == u'"') {
            *at = i + 1;
            return true;
        }
        // The character after a backslash is taken literally, whichever it is, so an escaped quote
        // does not end the string. A backslash with nothing after it fails.
        if (s[i] == u'\\') {
            if (++i >= s.size()) return false;
        }
        out->push_back(s[i]);
    }
    return false;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// An empty list is a valid value of no bytes. Otherwise each item must be exactly two hex digits
// once trimmed, so "1" and "001" both fail. On failure *out may hold the bytes read so far.
bool readHexBytes(std::u16string_view s, std::vector<uint8_t>* out) {
    out->clear();
    s = trim(s);
    if (s.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(u',', start);
        std::u16string_view item = trim(s.substr(start, comma == std::u16string_view::npos ? s.npos : comma - start));
        if (item.size() != 2 || hexDigit(item[0]) < 0 || hexDigit(item[1]) < 0) return false;
        out->push_back(static_cast<uint8_t>(hexDigit(item[0]) * 16 + hexDigit(item[1])));
        if (comma == std::u16string_view::npos) return true;
        // After a trailing comma start equals s.size(); substr then gives an empty item, and the
        // list is refused.
        start = comma + 1;
    }
}

// The digit limit is what prevents overflow: callers pass 8, which fills the 32 bits exactly. *out
// is written only on success.
bool readHexNumber(std::u16string_view s, size_t maxDigits, uint32_t* out) {
    if (s.empty() || s.size() > maxDigits) return false;
    uint32_t v = 0;
    for (char16_t c : s) {
        if (hexDigit(c) < 0) return false;
        v = v * 16 + static_cast<uint32_t>(hexDigit(c));
    }
    *out = v;
    return true;
}

// The prefix picks the type and must be in small letters. A failure can leave *value partly
// filled, so the caller has to drop it, as parseHive does.
bool parseData(std::u16string_view s, Value* value) {
    if (!s.empty() && s[0] == u'"') {
        size_t at = 0;
        std::u16string text;
        if (!readQuoted(s, &at, &text) || !trim(s.substr(at)).empty()) return false;
        value->type = REG_SZ;
        // The extra unit is the terminator, which the quoted form leaves out. resize zeroes it and
        // the loop never reaches it: "Hi" becomes 48 00 69 00 00 00.
        value->data.resize((text.size() + 1) * 2);
        for (size_t i = 0; i < text.size(); ++i) {
            value->data[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
            value->data[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
        }
        return true;
    }
    if (s.substr(0, 6) == u"dword:") {
        uint32_t v = 0;
        if (!readHexNumber(s.substr(6), 8, &v)) return false;
        value->type = REG_DWORD;
        // Stored little-endian whatever the host: dword:00000010 gives 10 00 00 00.
        value->data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                       static_cast<uint8_t>(v >> 24)};
        return true;
    }
    if (s.substr(0, 4) == u"hex:") {
        value->type = REG_BINARY;
        return readHexBytes(s.substr(4), &value->data);
    }
    if (s.substr(0, 4) == u"hex(") {
        size_t close = s.find(u"):");
        uint32_t type = 0;
        // The text starts with "hex(", so "):" cannot be found before index 4 and close - 4 cannot
        // wrap. In "hex(2):" close is 5 and the one digit 2 is read; "hex():" fails on the empty
        // number.
        if (close == std::u16string_view::npos || !readHexNumber(s.substr(4, close - 4), 8, &type)) return false;
        value->type = type;
        return readHexBytes(s.substr(close + 2), &value->data);
    }
    return false;
}

// The line must not be empty, which parseHive checks first. The default value, written @, gets an
// empty name.
bool parseValueLine(std::u16string_view line, Value* value) {
    size_t at = 0;
    if (line[0] == u'@') {
        value->name.clear();
        at = 1;
    } else if (!readQuoted(line, &at, &value->name)) {
        return false;
    }
    std::u16string_view rest = trim(line.substr(at));
    if (rest.empty() || rest[0] != u'=') return false;
    return parseData(trim(rest.substr(1)), value);
}

// "[ROOT\\a\\b]" -> "a\\b"; false for another root or a malformed line.
bool parseKeyLine(std::u16string_view line, std::u16string_view rootName, std::u16string* path) {
    if (line.size() < 2 || line.back() != u']') return false;
    std::u16string_view inside = line.substr(1, line.size() - 2);
    if (!inside.empty() && inside[0] == u'-') return false;  // deletions are not kept
    size_t cut = inside.find(u'\\');
    // Without a backslash cut is npos, so the whole text is compared as the root name and the path
    // stays empty.
    if (!equalNoCase(inside.substr(0, cut), rootName)) return false;
    path->clear();
    if (cut == std::u16string_view::npos) return true;
    std::u16string_view rest = inside.substr(cut + 1);
    for (size_t start = 0;;) {
        size_t next = rest.find(u'\\', start);
        std::u16string_view part = rest.substr(start, next == std::u16string_view::npos ? rest.npos : next - start);
        // A doubled or trailing backslash makes the line malformed instead of being dropped as
        // joinPath does. For "a\" the second pass starts at the end of rest and finds an empty
        // part.
        if (part.empty()) return false;
        if (!path->empty()) *path += u'\\';
        *path += part;
        if (next == std::u16string_view::npos) return true;
        start = next + 1;
    }
}

std::string warning(size_t lineNumber, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "line %zu: %s, skipped", lineNumber, what);
    return text;
}

}  // namespace

// Text that cannot be decoded or lacks the header marks the whole result damaged and returns no
// keys; a bad line after the header costs only that line and a warning. Empty text is not damaged.
ParsedHive parseHive(std::string_view bytes, std::u16string_view rootName) {
    ParsedHive result;
    std::u16string text;
    if (!decodeText(bytes, &text)) {
        result.damaged = true;
        result.problem = "not UTF-8 or UTF-16 text";
        return result;
    }

    bool seenHeader = false;
    Key* current = nullptr;
    // Tells a rejected key line from no key line at all, since current is null in both cases.
    // Values under a rejected key are dropped silently because the key line was already reported.
    bool inSkippedKey = false;
    size_t lineNumber = 0;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        size_t end = rest.find(u'\n');
        std::u16string logical(trim(rest.substr(0, end)));
        rest = end == std::u16string_view::npos ? std::u16string_view{} : rest.substr(end + 1);
        // Warnings name the first physical line of a joined value, while lineNumber goes on
        // counting the lines that are joined to it.
        const size_t firstLine = ++lineNumber;
        // A hex value goes on over lines that end in a backslash.
        while (!logical.empty() && logical.back() == u'\\' && logical[0] != u'[' && !rest.empty()) {
            // The backslash goes and the next line is added trimmed, so "hex:01,\" followed by "
            // 02" becomes "hex:01,02".
            logical.pop_back();
            end = rest.find(u'\n');
            logical += trim(rest.substr(0, end));
            rest = end == std::u16string_view::npos ? std::u16string_view{} : rest.substr(end + 1);
            ++lineNumber;
        }
        std::u16string_view line = logical;
        if (line.empty() || line[0] == u';') continue;
        if (!seenHeader) {
            if (line != header) {
                result.damaged = true;
                result.problem = "no registry export header";
                result.hive.keys.clear();
                return result;
            }
            seenHeader = true;
            continue;
        }
        if (line[0] == u'[') {
            std::u16string path;
            if (parseKeyLine(line, rootName, &path)) {
                // This points into result.hive. It is taken afresh at each key line, and no key is
                // made between that and its last use.
                current = &result.hive.make(path);
                inSkippedKey = false;
            } else {
                result.warnings.push_back(warning(firstLine, "key of another root or malformed"));
                current = nullptr;
                inSkippedKey = true;
            }
            continue;
        }
        Value value;
        if (current == nullptr) {
            if (!inSkippedKey) result.warnings.push_back(warning(firstLine, "value outside a key"));
            continue;
        }
        if (!parseValueLine(line, &value)) {
            result.warnings.push_back(warning(firstLine, "value does not parse"));
            continue;
        }
        Hive::set(*current, std::move(value));
    }
    return result;
}

namespace {

// Escaping works on UTF-8 bytes: those of a multi-byte character are all 0x80 or above, so none
// can be mistaken for a quote or backslash. readQuoted undoes it.
void appendQuoted(std::string& out, std::u16string_view text) {
    out += '"';
    for (char c : toUtf8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// A REG_SZ that is plain text with one terminator and no control characters.
bool asPlainString(const Value& value, std::u16string* text) {
    const auto& d = value.data;
    if (value.type != REG_SZ || d.size() < 2 || d.size() % 2 != 0) return false;
    text->clear();
    // The loop stops before the last unit, the terminator, which is checked afterwards. A zero
    // unit in the middle counts as a control character, so such a string is written as hex.
    for (size_t i = 0; i + 2 < d.size(); i += 2) {
        char16_t c = static_cast<char16_t>(d[i] | (d[i + 1] << 8));
        if (c < 0x20) return false;
        text->push_back(c);
    }
    if (d[d.size() - 2] != 0 || d[d.size() - 1] != 0) return false;
    // Unpaired surrogates would not survive UTF-8.
    std::u16string back;
    return fromUtf8(toUtf8(*text), &back) && back == *text;
}

void appendHex(std::string& out, const std::vector<uint8_t>& data) {
    char byte[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        out += byte;
        if (i + 1 < data.size()) {
            out += ',';
            // A break comes after every 24 bytes, but only if more follow: 24 bytes stay on one
            // line, and 25 put the last on a second line that parseHive joins again.
            if ((i + 1) % bytesPerHexLine == 0) out += "\\\n  ";
        }
    }
}

// The readable forms are used only where they read back to the same bytes. A REG_DWORD of three
// bytes is written as hex(4): and a REG_SZ without its terminator as hex(1):.
void appendValue(std::string& out, const Value& value) {
    if (value.name.empty()) {
        out += '@';
    } else {
        appendQuoted(out, value.name);
    }
    out += '=';
    std::u16string text;
    if (asPlainString(value, &text)) {
        appendQuoted(out, text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char number[16];
        const auto& d = value.data;
        // The top byte is widened to unsigned first, because shifting 0x80 or more left by 24 does
        // not fit an int.
        std::snprintf(number, sizeof number, "dword:%08x", static_cast<unsigned>(d[0] | (d[1] << 8) | (d[2] << 16) | (uint32_t{d[3]} << 24)));
        out += number;
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
            out += prefix;
        }
        appendHex(out, value.data);
    }
    out += '\n';
}

}  // namespace

// Sorting pointers leaves the hive itself in its own order. A key without values still gets its
// bracketed line, so it is not lost on saving, and an empty path gives the bare root name.
std::string formatHive(const Hive& hive, std::u16string_view rootName) {
    std::vector<const Key*> order;
    for (const Key& key : hive.keys) order.push_back(&key);
    std::sort(order.begin(), order.end(), [](const Key* a, const Key* b) { return compareNoCase(a->path, b->path) < 0; });

    std::string out = toUtf8(header);
    out += "\n";
    for (const Key* key : order) {
        out += "\n[";
        out += toUtf8(rootName);
        if (!key->path.empty()) {
            out += '\\';
            out += toUtf8(key->path);
        }
        out += "]\n";
        for (const Value& value : key->values) appendValue(out, value);
    }
    return out;
}

}  // namespace platform::registry
