/*
 * Splits a file mask into the folder to list and the remainder to match below it, and classifies
 * file names by extension. splitMask comes first; folderPattern then gives the pattern to list,
 * and subMask rebuilds a mask for one folder found there, which can be split again to go one level
 * deeper.
 */
#include "library/scan_mask.h"

#include "library/path_parts.h"
#include "library/play_entry.h"
#include "platform/kernel/wide_text.h"

namespace {

constexpr size_t none = std::u16string_view::npos;

// From the last "." on, or empty when the name has none.
std::u16string_view extension(std::u16string_view name) {
    size_t dot = name.rfind(u'.');
    return dot == none ? std::u16string_view{} : name.substr(dot);
}

}  // namespace

ScanMask splitMask(std::u16string_view mask) {
    ScanMask out{};
    size_t lastSeparator = mask.find_last_of(u"\\/:");
    size_t star = mask.find(u'*');
    size_t question = mask.find(u'?');
    // npos is the largest size_t, so the smaller value is the first wildcard, or none when both
    // are missing.
    size_t wildcard = star < question ? star : question;
    out.hasStar = star != none;

    // A wildcard before the last separator is expanded one component at a time: "\a*\b\*.mp3"
    // gives folder "\a*", rest "b\*.mp3" and prefixLength 1.
    if (wildcard != none && lastSeparator != none && wildcard < lastSeparator) {
        out.wildcardFolder = true;
        size_t cut = mask.find_first_of(u"\\/", wildcard);  // none when only a ":" follows
        out.folder = mask.substr(0, cut);
        out.rest = cut == none ? std::u16string_view{} : mask.substr(cut + 1);
        size_t before = mask.find_last_of(u"\\/:", wildcard);
        out.prefixLength = static_cast<uint32_t>(before == none ? 0 : before + 1);
    } else if (lastSeparator != none) {
        out.folder = mask.substr(0, lastSeparator + 1);
        // The rest keeps its leading separator here: "\music\*.mp3" gives "\music\" and "\*.mp3".
        out.rest = mask.substr(lastSeparator);
        out.prefixLength = static_cast<uint32_t>(out.folder.size());
    } else {
        out.folder = u"\\";
        out.rest = mask;
        out.prefixLength = 1;
    }
    return out;
}

std::u16string_view pathBase(const ScanMask& mask) {
    return std::u16string_view(mask.folder).substr(0, mask.prefixLength);
}

std::u16string folderPattern(const ScanMask& mask) {
    return mask.wildcardFolder ? mask.folder : mask.folder + u"*";
}

std::u16string subMask(const ScanMask& mask, std::u16string_view folderName) {
    std::u16string out(pathBase(mask));
    out += folderName;
    bool nameEnds = !folderName.empty() && isPathSeparator(folderName.back());
    bool restBegins = !mask.rest.empty() && isPathSeparator(mask.rest.front());
    // Only the wildcard-folder and bare-name splits leave a rest without a leading separator, so
    // one is added just when neither side has it.
    if (!nameEnds && !restBegins) out += u'\\';
    out += mask.rest;
    return out;
}

uint16_t mediaFileType(std::u16string_view name) {
    // A bare ".mp3" has no name before its extension and counts as other.
    if (name.size() <= 4) return fileTypeOther;
    std::u16string_view ext = extension(name);
    struct Known {
        const char16_t* extension;
        uint16_t type;
    };
    static constexpr Known known[] = {{u".mp3", fileTypeMp3}, {u".ogg", fileTypeOgg}, {u".wav", fileTypeWav},
                                      {u".cda", fileTypeCda}, {u".pwi", fileTypePwi}};
    for (const Known& k : known) {
        if (platform::equalNoCase(ext, k.extension)) return k.type;
    }
    return fileTypeOther;
}

uint16_t playListFileType(std::u16string_view name) {
    if (name.size() < 4) return fileTypeOther;
    std::u16string_view ext = extension(name);
    if (platform::equalNoCase(ext, u".txt")) return fileTypeTxt;
    if (platform::equalNoCase(ext, u".m3u")) return fileTypeM3u;
    // Matches by prefix, so ".pls" counts as well as ".pl".
    if (ext.size() >= 3 && platform::equalNoCase(ext.substr(0, 3), u".pl")) return fileTypePl;
    return fileTypeOther;
}
