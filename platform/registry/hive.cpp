/*
 * Keeps a hive's keys and values in vectors, in the order they were made, with hash indexes beside
 * them that map a folded name to its position. Every lookup by name folds it first, so names that
 * differ in case reach one entry, which keeps its first spelling. Pointers and references handed
 * out point into those vectors, so a later make() or set() that grows one can leave them dangling.
 */
#include "platform/registry/hive.h"

#include <algorithm>
#include <numeric>

#include "platform/kernel/wide_text.h"

namespace platform::registry {

std::u16string folded(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) c = foldCase(c);
    return out;
}

Key* Hive::find(std::u16string_view path) {
    auto it = keyIndex.find(std::u16string_view(folded(path)));
    return it == keyIndex.end() ? nullptr : &keys[it->second];
}

Key& Hive::make(std::u16string_view path, bool* created) {
    if (created) *created = false;
    const std::u16string wanted = folded(path);
    const std::u16string_view all(wanted);
    if (auto it = keyIndex.find(all); it != keyIndex.end()) return keys[it->second];
    // The nearest ancestor that exists, then every key below it down to `path`, so that every
    // key of the hive has its chain of parents.
    size_t from = 0;
    // The loop ends at cut 0 because cut - 1 would wrap to npos and search from the end again.
    // With only "a" present, "a\b\c" tries cut 3, finds "a" at cut 1 and sets `from` to 2, so the
    // loop below makes just "a\b".
    for (size_t cut = all.rfind(u'\\'); cut != std::u16string_view::npos && cut > 0; cut = all.rfind(u'\\', cut - 1)) {
        if (keyIndex.find(all.substr(0, cut)) != keyIndex.end()) {
            from = cut + 1;
            break;
        }
    }
    for (size_t cut = all.find(u'\\', from); cut != std::u16string_view::npos; cut = all.find(u'\\', cut + 1)) {
        // Folding goes unit for unit, so a cut found in the folded text fits `path` too. The size
        // is read before the push, which makes it the new key's position.
        keyIndex.emplace(wanted.substr(0, cut), keys.size());
        keys.push_back(Key{std::u16string(path.substr(0, cut)), {}, {}});
    }
    keyIndex.emplace(wanted, keys.size());
    keys.push_back(Key{std::u16string(path), {}, {}});
    if (created) *created = true;
    return keys.back();
}

void Hive::set(Key& key, Value value) {
    auto [it, added] = key.valueIndex.emplace(folded(value.name), key.values.size());
    if (added) {
        key.values.push_back(std::move(value));
        return;
    }
    Value& existing = key.values[it->second];
    existing.type = value.type;
    existing.data = std::move(value.data);
}

const Value* Hive::findValue(const Key& key, std::u16string_view name) {
    auto it = key.valueIndex.find(std::u16string_view(folded(name)));
    return it == key.valueIndex.end() ? nullptr : &key.values[it->second];
}

std::vector<const Key*> Hive::sortedKeys() const {
    std::vector<std::u16string_view> foldedAt(keys.size());
    // These views point at the index's own strings, so keyIndex must stay unchanged until the sort
    // is done.
    for (const auto& [name, position] : keyIndex) foldedAt[position] = name;
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A hive read from a file this program wrote is in order already: checked in one pass.
    auto before = [&](size_t a, size_t b) { return foldedAt[a] < foldedAt[b]; };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    std::vector<const Key*> sorted;
    sorted.reserve(order.size());
    for (size_t position : order) sorted.push_back(&keys[position]);
    return sorted;
}

}  // namespace platform::registry
