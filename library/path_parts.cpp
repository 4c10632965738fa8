/*
 * Takes paths apart at their separators and resolves "." and ".." by text alone, without asking
 * the file system. Both functions walk the components through forEachPart, which yields views into
 * the path and skips empty components.
 */
#include "library/path_parts.h"

#include <vector>

namespace {

// Each component of `path` in turn.
template <class Visit>
void forEachPart(std::u16string_view path, Visit&& visit) {
    for (size_t i = 0; i < path.size();) {
        while (i < path.size() && isPathSeparator(path[i])) ++i;
        size_t start = i;
        while (i < path.size() && !isPathSeparator(path[i])) ++i;
        if (i > start) visit(path.substr(start, i - start));
    }
}

}  // namespace

bool hasDotParts(std::u16string_view path) {
    bool found = false;
    forEachPart(path, [&](std::u16string_view part) { found = found || part == u"." || part == u".."; });
    return found;
}

bool resolveDotParts(std::u16string_view path, std::u16string* out) {
    bool network = path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
    size_t kept = network ? 2 : 0;  // the server and the share
    std::vector<std::u16string_view> parts;
    bool climbsOut = false;
    forEachPart(path, [&](std::u16string_view part) {
        if (part == u"..") {
            // In "\a\..\.." the second ".." finds nothing left to remove. Once climbsOut is set,
            // no further pop_back can reach an empty vector.
            climbsOut = climbsOut || parts.size() <= kept;
            if (!climbsOut) parts.pop_back();
        } else if (part != u".") {
            parts.push_back(part);
        }
    });
    if (climbsOut) return false;
    out->clear();
    if (network) out->push_back(u'\\');
    for (std::u16string_view part : parts) {
        out->push_back(u'\\');
        out->append(part);
    }
    // "\a\.." leaves nothing and becomes "\". An empty path also ends here, before back() would be
    // called on it.
    if (out->empty() || isPathSeparator(path.back())) out->push_back(u'\\');
    return true;
}
