#pragma once
// Device paths as the library takes them apart: "\" or "/" between components, a drive prefix
// ("X:"), and "." and ".." components, which the library resolves itself before a path goes to
// the platform (the platform refuses them).

#include <string>
#include <string_view>

#include "platform/types.h"

inline constexpr std::u16string_view pathSeparators = u"\\/";

inline bool isPathSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

inline bool hasDrivePrefix(std::u16string_view path) { return path.size() >= 2 && path[1] == u':'; }

// Whether a component of `path` is "." or "..".
bool hasDotParts(std::u16string_view path);

// The rooted `path` with its "." and ".." components resolved and "\" between the others (and
// at the end when it ended with a separator); false when a ".." would climb above the root. A
// network path ("\\server\share\...") keeps its server and share.
bool resolveDotParts(std::u16string_view path, std::u16string* out);
