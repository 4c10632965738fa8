#pragma once
// The in-memory form of one hive (all keys under one root) and its registry export text.
// Used inside platform/registry only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::registry {

struct Value {
    std::u16string name;  // empty: the key's default value
    DWORD type;
    std::vector<uint8_t> data;  // exactly as set: a 7-byte binary stays 7 bytes
};

struct Key {
    std::u16string path;  // below the root, components joined by '\\'; empty is the root itself
    std::vector<Value> values;  // in the order they were first set
};

struct Hive {
    std::vector<Key> keys;  // every key that exists, parents included

    // The key at `path` (case-insensitive), or null.
    Key* find(std::u16string_view path);
    // The key at `path`, created with its parents when missing; `created` tells which.
    Key& make(std::u16string_view path, bool* created = nullptr);
    // Stores a value, replacing one of the same name (case-insensitive).
    static void set(Key& key, Value value);
    static const Value* findValue(const Key& key, std::u16string_view name);
};

struct ParsedHive {
    bool damaged = false;           // not a registry export at all: read as empty
    std::string problem;            // why it is damaged
    std::vector<std::string> warnings;  // lines that were skipped
    Hive hive;
};

// Reads export text ("Windows Registry Editor Version 5.00", UTF-8 or UTF-16LE with its byte
// order mark). Keys of another root and lines that do not parse are skipped with a warning.
ParsedHive parseHive(std::string_view bytes, std::u16string_view rootName);

// Writes export text in UTF-8: keys in name order, values in their order, strings as "text"
// when they are a plain terminated string and as hex(1) bytes otherwise, so that every value
// reads back with its exact type and size.
std::string formatHive(const Hive& hive, std::u16string_view rootName);

}  // namespace platform::registry
