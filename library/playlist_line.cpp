#include "library/playlist_line.h"

#include <cstring>
#include <string_view>

#include "library/path_parts.h"
#include "platform/kernel/wide_text.h"

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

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

// A rooted mask as the scan gets it: resolved when it has dot components.
void addRooted(std::u16string_view path, std::vector<std::u16string>* masks) {
    std::u16string resolved;
    if (!hasDotParts(path)) {
        masks->emplace_back(path);
    } else if (resolveDotParts(path, &resolved)) {
        masks->push_back(resolved);
    }
}

}  // namespace

std::vector<std::u16string> playListLineMasks(const WCHAR* listPath, const uint8_t* text, bool wide) {
    std::u16string line = wide ? wideLine(text) : singleByteLine(text);
    // The reader drops blank lines and comments; one hidden behind a UTF-8 mark is dropped here.
    if (line.empty() || line[0] <= u' ' || line[0] == u'#') return {};
    if (hasDrivePrefix(line)) return {line};
    std::vector<std::u16string> masks;
    if (isPathSeparator(line[0])) {
        addRooted(line, &masks);
        return masks;
    }
    std::u16string_view listFolder(listPath);
    size_t folderEnd = listFolder.find_last_of(pathSeparators);
    if (folderEnd != std::u16string_view::npos && isPathSeparator(listFolder[0])) {
        std::u16string beside(listFolder.substr(0, folderEnd + 1));
        addRooted(beside.append(line), &masks);
    }
    // Where the platform looks for a path that is not rooted: from the root.
    std::u16string fromRoot(1, u'\\');
    addRooted(fromRoot.append(line), &masks);
    return masks;
}
