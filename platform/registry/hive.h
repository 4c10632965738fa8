#pragma once
// The in-memory form of one hive (all keys under one root) and its registry export text.
// Used inside platform/registry only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/types.h"

namespace platform::registry {

// Names in their case-folded form, looked up without a copy.
struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view folded) const { return std::hash<std::u16string_view>{}(folded); }
};
using FoldedIndex = std::unordered_map<std::u16string, size_t, FoldedHash, std::equal_to<>>;

struct Value {
    std::u16string name;  // empty: the key's default value
    DWORD type;
    std::vector<uint8_t> data;  // exactly as set: a 7-byte binary stays 7 bytes
};

struct Key {
    std::u16string path;  // below the root, components joined by '\\'; empty is the root itself
    std::vector<Value> values;  // in the order they were first set
    FoldedIndex valueIndex;     // folded name -> position in `values`; kept by Hive::set
};

struct Hive {
    // Every key that exists, parents included, in the order made; grown by make() alone,
    // which keeps the index in step.
    std::vector<Key> keys;
    FoldedIndex keyIndex;  // folded path -> position in `keys`

    // The key at `path` (case-insensitive), or null. Constant time in the number of keys.
    Key* find(std::u16string_view path);
    // The key at `path`, created with its missing parents; `created` tells whether it was new.
    // Costs the length of the path when its parent exists.
    Key& make(std::u16string_view path, bool* created = nullptr);
    // Stores a value, replacing one of the same name (case-insensitive).
    static void set(Key& key, Value value);
    static const Value* findValue(const Key& key, std::u16string_view name);
    // The keys in name order (case-insensitive), as they are written out.
    std::vector<const Key*> sortedKeys() const;
};

// A name in the form names are compared in.
std::u16string folded(std::u16string_view name);

// The first line of export text, and of the older format.
inline constexpr std::u16string_view headerText = u"Windows Registry Editor Version 5.00";
inline constexpr std::u16string_view olderHeaderText = u"REGEDIT4";

struct ParsedHive {
    Hive hive;
    size_t skipped = 0;                 // lines that did not parse and were left out
    std::vector<std::string> warnings;  // the first of them, each naming its line
};

// Reads export text ("Windows Registry Editor Version 5.00" or the older "REGEDIT4"; UTF-8,
// or UTF-16 in either byte order with or without its byte order mark). Keeps every key and
// value line that parses; each line that does not (not text, malformed, another root's key,
// a value cut short at the end of the file) is skipped and counted. Linear in the text.
ParsedHive parseHive(std::string_view bytes, std::u16string_view rootName);

// Writes export text in UTF-8: keys in name order, values in their order, strings as "text"
// when they are a plain terminated string and as hex(1) bytes otherwise, so that every value
// reads back with its exact type and size. Linear in the text written (keys out of order are
// sorted first).
std::string formatHive(const Hive& hive, std::u16string_view rootName);

}  // namespace platform::registry
