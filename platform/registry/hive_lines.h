#pragma once
// The lines of a hive file's text, whatever the editor that wrote it: UTF-8 (with or without
// its mark), UTF-16 little- or big-endian (with or without its mark), and line ends of CR LF,
// LF or CR alone. Used inside platform/registry only.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::registry {

struct TextLine {
    std::u16string text;
    bool readable = true;    // false: not text (a NUL, invalid UTF-8, an unpaired surrogate)
    bool terminated = true;  // false: the file ends inside this line
};

class LineReader {
public:
    // Reads `bytes` (which must outlive the reader), choosing the encoding from its mark or,
    // without one, from where the zero bytes of its first characters fall.
    explicit LineReader(std::string_view bytes);

    // The next line; false at the end of the text. Constant work per byte.
    bool next(TextLine* line);
    // From now on, 8-bit lines that are not UTF-8 are read in the Western code page, as the
    // older export format stores them.
    void acceptAnsi() { ansi_ = true; }
    bool wide() const { return unitBytes_ == 2; }

private:
    char16_t unit(size_t at) const;
    bool nextNarrow(TextLine* line);
    bool nextWide(TextLine* line);

    std::string_view bytes_;
    size_t at_ = 0;
    size_t unitBytes_ = 1;
    bool bigEndian_ = false;
    bool ansi_ = false;
};

// One byte of the Western code page (1252) as UTF-16.
char16_t fromAnsi(unsigned char byte);

}  // namespace platform::registry
