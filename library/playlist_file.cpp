#include "library/playlist_file.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "engine/buffer_memory.h"
#include "library/library_state.h"
#include "platform/kernel/crt_files.h"

namespace {

constexpr uint32_t workBlockBytes = 32768;
constexpr uint32_t textGranule = 4096;

// How one kind of file is read: lines come in pieces of at most 767 bytes or 383 UTF-16 units,
// and reading stops once the work block might not hold the next line.
template <class Unit>
struct LineFormat;

template <>
struct LineFormat<char> {
    static constexpr int pieceUnits = 768;
    static constexpr uint32_t reserve = 512;
    static char* read(char* buffer, crt::FILE* f) { return crt::fgets(buffer, pieceUnits, f); }
};

template <>
struct LineFormat<WCHAR> {
    static constexpr int pieceUnits = 384;
    static constexpr uint32_t reserve = 750;
    static WCHAR* read(WCHAR* buffer, crt::FILE* f) { return crt::fgetws(buffer, pieceUnits, f); }
};

bool isBlank(uint32_t unit) { return unit <= 32; }

// Reads the lines into `work`, recording their offsets; returns the bytes used.
template <class Unit>
uint32_t readLines(crt::FILE* f, uint8_t* work, uint32_t* lineCount) {
    using Format = LineFormat<Unit>;
    Unit line[Format::pieceUnits];
    uint32_t used = 0;
    uint32_t count = 0;
    while (count < maxPlayListLines && Format::read(line, f)) {
        size_t n = std::char_traits<Unit>::length(line);
        if (n && line[n - 1] == '\n') --n;
        // Text mode has already made CR LF into LF; a UTF-16 line still carries its CR.
        if constexpr (std::is_same_v<Unit, WCHAR>) {
            if (n && line[n - 1] == '\r') --n;
        }
        if (n == 0 || isBlank(static_cast<std::make_unsigned_t<Unit>>(line[0])) || line[0] == '#') continue;
        if (used + Format::reserve > workBlockBytes) break;
        while (n && isBlank(static_cast<std::make_unsigned_t<Unit>>(line[n - 1]))) --n;
        uint32_t bytes = static_cast<uint32_t>((n + 1) * sizeof(Unit));
        // The reserve is smaller than the longest line, so check this line's own size too.
        if (bytes > workBlockBytes - used) break;
        line[n] = 0;
        std::memcpy(work + used, line, bytes);
        library.plLineOffsets[count++] = used;
        used += bytes;
    }
    *lineCount = count;
    return used;
}

// Opens the file: binary when it starts with the byte-order mark (*wide), else in text mode.
crt::FILE* openPlayList(LPCWSTR path, bool* wide) {
    *wide = false;
    if (crt::FILE* f = crt::_wfopen(path, u"rb")) {
        WCHAR first = 0;
        if (crt::fread(&first, sizeof first, 1, f) == 1 && first == byteOrderMark) {
            *wide = true;
            return f;
        }
        crt::fclose(f);
    }
    return crt::_wfopen(path, u"rt");
}

}  // namespace

void releasePlayListText() {
    if (library.plText) freeMemory(plainMemory, library.plText);
    library.plText = nullptr;
    library.plTextReserved = 0;
    library.plLineCount = 0;
}

uint32_t readPlayListFile(LPCWSTR path) {
    releasePlayListText();
    bool wide = false;
    crt::FILE* f = openPlayList(path, &wide);
    if (!f) return playListCannotOpen;
    uint32_t result = wide ? playListReadUtf16 : playListReadAnsi;

    uint8_t* work = static_cast<uint8_t*>(allocMemory(plainMemory, workBlockBytes));
    if (!work) {
        crt::fclose(f);
        return result;
    }
    uint32_t count = 0;
    uint32_t used = wide ? readLines<WCHAR>(f, work, &count) : readLines<char>(f, work, &count);
    if (count > 0) {
        // Lines are kept only with a block of their own: no count without text.
        if (uint8_t* text = static_cast<uint8_t*>(allocMemory(plainMemory, used))) {
            std::memcpy(text, work, used);
            library.plText = text;
            library.plTextReserved = (used + textGranule - 1) / textGranule * textGranule;
            library.plLineCount = count;
        }
    }
    freeMemory(plainMemory, work);
    crt::fclose(f);
    return result;
}
