#pragma once
// The platform's name patterns: "*" matches any run of characters (dots included), "?"
// exactly one, everything else itself ignoring case. A pattern ending in ".*" also matches
// names without an extension, so "*.*" matches every name.

#include <string_view>

namespace platform {

bool matchesWildcard(std::u16string_view pattern, std::u16string_view name);

}  // namespace platform
