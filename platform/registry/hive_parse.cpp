// Reading the registry export text: every line that parses is kept, every other one skipped
// and counted.

#include <cstdio>

#include "platform/kernel/wide_text.h"
#include "platform/registry/hive.h"
#include "platform/registry/hive_lines.h"
#include "platform/registry/registry.h"

namespace platform::registry {

namespace {

// The warnings kept word for word; further skipped lines are only counted.
constexpr size_t namedWarnings = 10;
constexpr size_t dwordDigits = 8;

std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
    return s;
}

// A quoted string with \\ and \" escapes, starting at s[*at] == '"'; *at ends after the quote.
bool readQuoted(std::u16string_view s, size_t* at, std::u16string* out) {
    // On failure *at keeps its old value, but *out may hold part of the text, so callers must drop
    // it.
    if (*at >= s.size() || s[*at] != u'"') return false;
    out->clear();
    for (size_t i = *at + 1; i < s.size(); ++i) {
        if (s[i] == u'"') {
            *at = i + 1;
            return true;
        }
        if (s[i] == u'\\') {
            // The character after a backslash is taken as it stands, whatever it is. A backslash
            // with nothing after it leaves the string unclosed.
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

bool readHexBytes(std::u16string_view s, std::vector<uint8_t>* out) {
    out->clear();
    s = trim(s);
    // No bytes at all is valid data of length zero, as formatHive writes for an empty value.
    if (s.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(u',', start);
        std::u16string_view item = trim(s.substr(start, comma == std::u16string_view::npos ? s.npos : comma - start));
        // Each item needs exactly two digits once its blanks are trimmed. A trailing comma leaves
        // an empty last item, so "01," fails, which catches a value whose continuation lines are
        // missing.
        if (item.size() != 2 || hexDigit(item[0]) < 0 || hexDigit(item[1]) < 0) return false;
        out->push_back(static_cast<uint8_t>(hexDigit(item[0]) * 16 + hexDigit(item[1])));
        if (comma == std::u16string_view::npos) return true;
        start = comma + 1;
    }
}

bool readHexNumber(std::u16string_view s, size_t maxDigits, uint32_t* out) {
    // With at most eight digits, as both callers ask, the sum below cannot overflow 32 bits.
    if (s.empty() || s.size() > maxDigits) return false;
    uint32_t v = 0;
    for (char16_t c : s) {
        if (hexDigit(c) < 0) return false;
        v = v * 16 + static_cast<uint32_t>(hexDigit(c));
    }
    *out = v;
    return true;
}

// Writes UTF-16 low byte first with a terminator added: "A" becomes 41 00 00 00. The terminator is
// written explicitly because resize() clears only bytes it adds, and widenAnsi passes a value
// whose data is already filled.
void storeText(std::u16string_view text, Value* value) {
    value->data.resize((text.size() + 1) * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        value->data[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        value->data[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    value->data[2 * text.size()] = value->data[2 * text.size() + 1] = 0;
}

bool isStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The older format keeps the string types' bytes in the 8-bit code page: widened here.
void widenAnsi(Value* value) {
    // The text is gathered in full before storeText overwrites the bytes it came from. For 41 00
    // it holds two units, storeText makes six bytes of them, and cutting its extra terminator
    // leaves 41 00 00 00.
    std::u16string text;
    for (uint8_t byte : value->data) text.push_back(fromAnsi(byte));
    storeText(text, value);
    value->data.resize(value->data.size() - 2);  // the bytes carry their own terminator, if any
}

bool parseData(std::u16string_view s, bool ansi, Value* value) {
    if (!s.empty() && s[0] == u'"') {
        size_t at = 0;
        std::u16string text;
        // Only blanks may follow the closing quote; anything else refuses the whole value.
        if (!readQuoted(s, &at, &text) || !trim(s.substr(at)).empty()) return false;
        value->type = REG_SZ;
        storeText(text, value);
        return true;
    }
    if (s.substr(0, 6) == u"dword:") {
        uint32_t v = 0;
        if (!readHexNumber(s.substr(6), dwordDigits, &v)) return false;
        value->type = REG_DWORD;
        // Low byte first, the reverse of how the digits read: dword:80000001 becomes 01 00 00 80.
        // Fewer digits are accepted, so dword:1 becomes 01 00 00 00.
        value->data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                       static_cast<uint8_t>(v >> 24)};
        return true;
    }
    if (s.substr(0, 4) == u"hex:") {
        value->type = REG_BINARY;
        return readHexBytes(s.substr(4), &value->data);
    }
    if (s.substr(0, 4) == u"hex(") {
        // For "hex(2):41,00" close is 5, so the type is the one character at position 4 and the
        // bytes start at 7. Empty parentheses are refused by readHexNumber.
        size_t close = s.find(u"):");
        uint32_t type = 0;
        if (close == std::u16string_view::npos || !readHexNumber(s.substr(4, close - 4), 8, &type)) return false;
        value->type = type;
        if (!readHexBytes(s.substr(close + 2), &value->data)) return false;
        // Quoted strings need no such step, since LineReader has already turned their line into
        // UTF-16. Plain "hex:" data is binary and stays as it is.
        if (ansi && isStringType(type)) widenAnsi(value);
        return true;
    }
    return false;
}

// Data the end of the file may have cut short and still parses: hex bytes, or a dword with
// fewer digits than an editor writes.
bool mayBeCutShort(std::u16string_view data) {
    // A quoted string is not listed because, when cut, it lacks its closing quote and fails to
    // parse anyway.
    if (data.substr(0, 3) == u"hex") return true;
    return data.substr(0, 6) == u"dword:" && data.size() - 6 < dwordDigits;
}

// `name`=`data`; *data receives the text of the data.
bool parseValueLine(std::u16string_view line, bool ansi, Value* value, std::u16string_view* data) {
    size_t at = 0;
    // The line must not be empty; Parser::take returns on empty lines before it gets here.
    if (line[0] == u'@') {
        value->name.clear();
        at = 1;
    } else if (!readQuoted(line, &at, &value->name)) {
        return false;
    }
    std::u16string_view rest = trim(line.substr(at));
    if (rest.empty() || rest[0] != u'=') return false;
    *data = trim(rest.substr(1));
    return parseData(*data, ansi, value);
}

// "[ROOT\\a\\b]" -> "a\\b"; false for another root or a malformed line.
bool parseKeyLine(std::u16string_view line, std::u16string_view rootName, std::u16string* path) {
    // The caller has seen the opening bracket. The length test refuses a lone "[", and since just
    // the last character is checked, a key name may itself contain "]".
    if (line.size() < 2 || line.back() != u']') return false;
    std::u16string_view inside = line.substr(1, line.size() - 2);
    if (!inside.empty() && inside[0] == u'-') return false;  // deletions are not kept
    size_t cut = inside.find(u'\\');
    if (!equalNoCase(inside.substr(0, cut), rootName)) return false;
    path->clear();
    if (cut == std::u16string_view::npos) return true;
    std::u16string_view rest = inside.substr(cut + 1);
    for (size_t start = 0;;) {
        size_t next = rest.find(u'\\', start);
        std::u16string_view part = rest.substr(start, next == std::u16string_view::npos ? rest.npos : next - start);
        // Refuses doubled and trailing backslashes, so Hive::make gets no path with an empty
        // component from here. Backslashes in key lines are plain separators, not escapes as in
        // quoted names.
        if (part.empty()) return false;
        if (!path->empty()) *path += u'\\';
        *path += part;
        if (next == std::u16string_view::npos) return true;
        start = next + 1;
    }
}

// A line that goes on a value's hex bytes: digits, commas and blanks, perhaps its own '\'.
bool isHexContinuation(std::u16string_view line) {
    // A value or key line contains a quote, "@", "=" or bracket and so fails this test. A value
    // whose continuation is missing therefore does not swallow the line after it.
    line = trim(line);
    if (!line.empty() && line.back() == u'\\') line.remove_suffix(1);
    for (char16_t c : line) {
        if (hexDigit(c) < 0 && c != u',' && c != u' ' && c != u'\t') return false;
    }
    return true;
}

// One entry of the text: a line, with the lines that continue its hex bytes joined on.
struct Entry {
    std::u16string text;
    size_t firstLine = 0;
    bool readable = true;
    bool terminated = true;
};

// Hands out entries while holding one line read ahead, which is how it sees whether the next line
// continues the current one.
class EntryReader {
public:
    explicit EntryReader(std::string_view bytes) : lines_(bytes) { more_ = lines_.next(&ahead_); }
    void acceptAnsi() { lines_.acceptAnsi(); }

    bool next(Entry* entry) {
        if (!more_) return false;
        // Counts lines of the file from 1, joined ones included, so that warnings name the line
        // where an entry starts.
        entry->firstLine = ++lineNumber_;
        entry->text.assign(trim(ahead_.text));
        entry->readable = ahead_.readable;
        entry->terminated = ahead_.terminated;
        more_ = lines_.next(&ahead_);
        // "hex:01,\" followed by "  02" becomes "hex:01,02", and the loop goes on while the joined
        // text still ends in a backslash. An unreadable line is not joined; it becomes an entry of
        // its own and is counted there.
        while (entry->readable && continues(entry->text) && more_ && ahead_.readable && isHexContinuation(ahead_.text)) {
            entry->text.pop_back();
            entry->text += trim(ahead_.text);
            // The last line joined decides whether the file ended inside the entry.
            entry->terminated = ahead_.terminated;
            ++lineNumber_;
            more_ = lines_.next(&ahead_);
        }
        return true;
    }

private:
    static bool continues(std::u16string_view text) { return !text.empty() && text.back() == u'\\' && text[0] != u'['; }

    LineReader lines_;
    TextLine ahead_;
    bool more_ = false;
    size_t lineNumber_ = 0;
};

// Takes entries in file order, since a value belongs to the key line before it and the header
// decides how string bytes are read.
class Parser {
public:
    explicit Parser(std::u16string_view rootName) : rootName_(rootName) {}

    // Takes one entry into the hive, or counts it as skipped.
    void take(const Entry& entry, EntryReader& reader) {
        if (!entry.readable) return skip(entry, "not UTF-8 or UTF-16 text");
        std::u16string_view line = entry.text;
        if (line.empty() || line[0] == u';') return;
        // Blank lines and comments may come before the header. A text that starts straight with a
        // key line is accepted without one, and any other first line is skipped while reading goes
        // on.
        if (!seenHeader_) {
            seenHeader_ = true;
            if (line == headerText) return;
            if (line == olderHeaderText) {
                ansi_ = true;
                reader.acceptAnsi();
                return;
            }
            if (line[0] != u'[') return skip(entry, "not a registry export header");
        }
        if (line[0] == u'[') return takeKey(entry);
        if (current_ == npos) {
            // Values under a refused key are dropped uncounted, because its key line was already
            // counted. Values before any key are counted one by one.
            if (!inForeignKey_) skip(entry, "value outside a key");
            return;
        }
        Value value;
        std::u16string_view data;
        // Parsing fills a fresh Value, so a line that fails leaves an earlier value of the same
        // name untouched. Among lines that parse, the last of a name wins.
        if (!parseValueLine(line, ansi_, &value, &data)) return skip(entry, "value does not parse");
        if (!entry.terminated && mayBeCutShort(data)) return skip(entry, "value cut short at the end of the file");
        Hive::set(result_.hive.keys[current_], std::move(value));
    }

    ParsedHive finish() { return std::move(result_); }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    void takeKey(const Entry& entry) {
        std::u16string path;
        if (!parseKeyLine(entry.text, rootName_, &path)) {
            skip(entry, "key of another root or malformed");
            current_ = npos;
            inForeignKey_ = true;
            return;
        }
        Key& key = result_.hive.make(path);
        // Kept as a position because make() may move the keys when it grows the vector. A key
        // listed twice yields the same position, so its values are merged.
        current_ = static_cast<size_t>(&key - result_.hive.keys.data());
        inForeignKey_ = false;
    }

    void skip(const Entry& entry, const char* what) {
        // Counting comes before the test, so the tenth skipped line is still worded and the
        // eleventh is only counted.
        if (++result_.skipped > namedWarnings) return;
        char text[96];
        std::snprintf(text, sizeof text, "line %zu: %s, skipped", entry.firstLine, what);
        result_.warnings.emplace_back(text);
    }

    std::u16string_view rootName_;
    ParsedHive result_;
    bool seenHeader_ = false;
    bool ansi_ = false;
    size_t current_ = npos;
    // Set while current_ is npos because of a refused key line, as opposed to no key line having
    // come yet.
    bool inForeignKey_ = false;
};

}  // namespace

// The reader works on a view, so `bytes` must stay alive throughout, while the hive returned owns
// its text. No input makes this fail as a whole: at worst the hive is empty and `skipped` tells
// how much was left out.
ParsedHive parseHive(std::string_view bytes, std::u16string_view rootName) {
    EntryReader reader(bytes);
    Parser parser(rootName);
    Entry entry;
    while (reader.next(&entry)) parser.take(entry, reader);
    return parser.finish();
}

}  // namespace platform::registry
