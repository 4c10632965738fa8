/*
 * Matches names against "*" and "?" patterns, ignoring case through foldCase. The whole name must
 * match; a pattern ending in ".*" gets a second try without that ending.
 */
#include "platform/kernel/wildcard.h"

#include "platform/kernel/wide_text.h"

namespace platform {
namespace {

// Greedy match with one backtracking point: the last "*" seen.
bool matchPlain(std::u16string_view pattern, std::u16string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t star = std::u16string_view::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            // The star first takes nothing; each later mismatch returns here and lets it take one
            // more character.
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matchesWildcard(std::u16string_view pattern, std::u16string_view name) {
    if (matchPlain(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*") {
        // "read.*" matches "read" this way, as the first try needs a dot.
        return matchPlain(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

}  // namespace platform
