#include "platform/registry/hive.h"

#include "platform/kernel/wide_text.h"

namespace platform::registry {

Key* Hive::find(std::u16string_view path) {
    for (Key& key : keys) {
        if (equalNoCase(key.path, path)) return &key;
    }
    return nullptr;
}

Key& Hive::make(std::u16string_view path, bool* created) {
    if (created) *created = false;
    if (Key* existing = find(path)) return *existing;
    // Parents first, so that every key of the file has its chain of parents.
    for (size_t cut = path.find(u'\\'); cut != std::u16string_view::npos; cut = path.find(u'\\', cut + 1)) {
        if (!find(path.substr(0, cut))) keys.push_back(Key{std::u16string(path.substr(0, cut)), {}});
    }
    keys.push_back(Key{std::u16string(path), {}});
    if (created) *created = true;
    return keys.back();
}

void Hive::set(Key& key, Value value) {
    for (Value& existing : key.values) {
        if (equalNoCase(existing.name, value.name)) {
            existing.type = value.type;
            existing.data = std::move(value.data);
            return;
        }
    }
    key.values.push_back(std::move(value));
}

const Value* Hive::findValue(const Key& key, std::u16string_view name) {
    for (const Value& value : key.values) {
        if (equalNoCase(value.name, name)) return &value;
    }
    return nullptr;
}

}  // namespace platform::registry
