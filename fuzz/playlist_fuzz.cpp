// The play-list file reader: any bytes as a play-list file, single-byte or UTF-16. Every line
// it keeps is read to its terminator (a look past the text is an address-sanitizer report); a
// line that breaks the reader's rules (empty, starting with a blank, control character or "#",
// ending in a blank), more lines than it keeps, or a line count for an empty text is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/library_state.h"
#include "library/playlist_file.h"
#include "fuzz/scratch_file.h"

namespace {

template <class Unit>
void checkLines() {
    for (uint32_t i = 0; i < library.plLineCount; ++i) {
        const auto* line = reinterpret_cast<const Unit*>(library.plText + library.plLineOffsets[i]);
        size_t length = 0;
        while (line[length] != 0) ++length;
        if (length == 0) std::abort();
        auto first = static_cast<uint32_t>(line[0]), last = static_cast<uint32_t>(line[length - 1]);
        if (first <= 32 || first == '#' || last <= 32) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::writeScratchFile("list.txt", data, size).empty()) return 0;
    uint32_t result = readPlayListFile(u"\\list.txt");
    if (library.plLineCount > maxPlayListLines || (library.plLineCount > 0 && library.plText == nullptr)) std::abort();
    if (result == playListReadUtf16) {
        checkLines<char16_t>();
    } else if (result == playListReadAnsi) {
        checkLines<uint8_t>();
    } else if (library.plLineCount != 0) {
        std::abort();
    }
    releasePlayListText();
    return 0;
}
