// Writing the registry export text.

#include "platform/kernel/wide_text.h"
#include "platform/registry/hive.h"
#include "platform/registry/registry.h"

namespace platform::registry {

namespace {

// Each byte takes three characters with its comma, so a full line carries 72 of them before its
// backslash.
constexpr size_t bytesPerHexLine = 24;
constexpr char hexDigits[] = "0123456789abcdef";

void appendQuoted(std::string& out, std::u16string_view text) {
    out += '"';
    for (char c : toUtf8(text)) {
        // Working byte by byte is sound here: UTF-8 uses bytes below 0x80 for ASCII characters
        // alone, so no part of a longer sequence can look like a quote or backslash.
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
    // Stops short of the last unit, which must be the terminator: 41 00 00 00 gives "A", and 00 00
    // alone gives an empty text.
    for (size_t i = 0; i + 2 < d.size(); i += 2) {
        char16_t c = static_cast<char16_t>(d[i] | (d[i + 1] << 8));
        // Also turns away embedded NULs and line breaks. A line break would end the line in the
        // middle of the string, so such a value goes out as hex bytes.
        if (c < 0x20) return false;
        text->push_back(c);
    }
    if (d[d.size() - 2] != 0 || d[d.size() - 1] != 0) return false;
    // Unpaired surrogates would not survive UTF-8.
    std::u16string back;
    return fromUtf8(toUtf8(*text), &back) && back == *text;
}

void appendHexNumber(std::string& out, uint32_t v, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hexDigits[(v >> shift) & 0xF];
}

void appendHex(std::string& out, const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); ++i) {
        appendHexNumber(out, data[i], 2);
        if (i + 1 < data.size()) {
            out += ',';
            // Broken only when more bytes follow, so the text does not end in a comma, which
            // readHexBytes would refuse. Empty data writes nothing and reads back as zero bytes.
            if ((i + 1) % bytesPerHexLine == 0) out += "\\\n  ";
        }
    }
}

void appendType(std::string& out, DWORD type) {
    out += "hex(";
    // Uses the fewest digits that hold the type: 2 gives hex(2): and 0x12 gives hex(12):. Testing
    // digits < 8 first keeps the shift below the 32 bits of the type.
    int digits = 1;
    while (digits < 8 && (type >> (4 * digits)) != 0) ++digits;
    appendHexNumber(out, type, digits);
    out += "):";
}

void appendValue(std::string& out, const Value& value) {
    if (value.name.empty()) {
        out += '@';
    } else {
        appendQuoted(out, value.name);
    }
    out += '=';
    std::u16string text;
    const auto& d = value.data;
    if (asPlainString(value, &text)) {
        appendQuoted(out, text);
    } else if (value.type == REG_DWORD && d.size() == 4) {
        out += "dword:";
        // Stored low byte first, so 01 00 00 80 is written as 80000001. The cast keeps the top
        // byte from being shifted into the sign bit of an int. A REG_DWORD of another size takes
        // the hex(4) form below, which preserves its length.
        appendHexNumber(out, d[0] | (d[1] << 8) | (d[2] << 16) | (uint32_t{d[3]} << 24), 8);
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            appendType(out, value.type);
        }
        appendHex(out, d);
    }
    out += '\n';
}

}  // namespace

std::string formatHive(const Hive& hive, std::u16string_view rootName) {
    const std::string root = toUtf8(rootName);
    std::string out = toUtf8(headerText);
    out += "\n";
    // The root's empty path sorts before all others, and a parent, being a prefix of its
    // children's paths, comes before them.
    for (const Key* key : hive.sortedKeys()) {
        out += "\n[";
        out += root;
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
