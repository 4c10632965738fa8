#include "library/playlist_line.h"

#include <cstring>
#include <string_view>

#include "platform/kernel/wide_text.h"

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool isSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

std::u16string wideLine(const uint8_t* text) {
    std::u16string line;
    for (WCHAR unit;; text += sizeof unit) {
        std::memcpy(&unit, text, sizeof unit);
        if (unit == 0) return line;
        line.push_back(unit);
    }
}

// A single-byte line as UTF-16: decoded when it is UTF-8 beyond ASCII, else byte by byte.
std::u16string singleByteLine(const uint8_t* text) {
    std::string_view bytes(reinterpret_cast<const char*>(text));
    if (bytes.substr(0, utf8Mark.size()) == utf8Mark) bytes.remove_prefix(utf8Mark.size());
    std::u16string decoded;
    if (platform::fromUtf8(bytes, &decoded)) return decoded;
    std::u16string widened;
    for (char byte : bytes) widened.push_back(static_cast<unsigned char>(byte));
    return widened;
}

bool isDrivePath(std::u16string_view line) { return line.size() >= 2 && line[1] == u':'; }

bool isDotPart(std::u16string_view part) { return part == u"." || part == u".."; }

// Each component of `path` in turn.
template <class Visit>
void forEachPart(std::u16string_view path, Visit&& visit) {
    for (size_t i = 0; i < path.size();) {
        while (i < path.size() && isSeparator(path[i])) ++i;
        size_t start = i;
        while (i < path.size() && !isSeparator(path[i])) ++i;
        if (i > start) visit(path.substr(start, i - start));
    }
}

bool hasDotParts(std::u16string_view path) {
    bool found = false;
    forEachPart(path, [&](std::u16string_view part) { found = found || isDotPart(part); });
    return found;
}

// The rooted `path` with its "." and ".." components resolved and "\" between the others (and
// at the end when it ended with a separator); false when a ".." would climb above the root. A
// network path keeps its server and share.
bool resolveDots(std::u16string_view path, std::u16string* out) {
    bool network = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    size_t kept = network ? 2 : 0;
    std::vector<std::u16string_view> parts;
    bool climbsOut = false;
    forEachPart(path, [&](std::u16string_view part) {
        if (part == u"..") {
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
    if (out->empty() || isSeparator(path.back())) out->push_back(u'\\');
    return true;
}

// A rooted mask as the scan gets it: resolved when it has dot components.
void addRooted(std::u16string_view path, std::vector<std::u16string>* masks) {
    std::u16string resolved;
    if (!hasDotParts(path)) {
        masks->emplace_back(path);
    } else if (resolveDots(path, &resolved)) {
        masks->push_back(resolved);
    }
}

}  // namespace

std::vector<std::u16string> playListLineMasks(const WCHAR* listPath, const uint8_t* text, bool wide) {
    std::u16string line = wide ? wideLine(text) : singleByteLine(text);
    // The reader drops blank lines and comments; one hidden behind a UTF-8 mark is dropped here.
    if (line.empty() || line[0] <= u' ' || line[0] == u'#') return {};
    if (isDrivePath(line)) return {line};
    std::vector<std::u16string> masks;
    if (isSeparator(line[0])) {
        addRooted(line, &masks);
        return masks;
    }
    std::u16string_view listFolder(listPath);
    size_t folderEnd = listFolder.find_last_of(u"\\/");
    if (folderEnd != std::u16string_view::npos && isSeparator(listFolder[0])) {
        std::u16string beside(listFolder.substr(0, folderEnd + 1));
        addRooted(beside.append(line), &masks);
    }
    // Where the platform looks for a path that is not rooted: from the root.
    std::u16string fromRoot(1, u'\\');
    addRooted(fromRoot.append(line), &masks);
    return masks;
}
