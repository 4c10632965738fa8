#pragma once
// Reading a play-list file: a text file of file masks, one a line, either UTF-16
// with a byte-order mark or single-byte text. The lines land in `plText`, `plLineOffsets` and
// `plLineCount` of the library record: at most 99, each without its line end and trailing
// blanks; empty lines, lines starting with a blank or control character, and "#" comments
// are left out.

#include <cstdint>

#include "platform/types.h"

inline constexpr uint32_t playListReadAnsi = 0;     // read as single-byte text
inline constexpr uint32_t playListReadUtf16 = 6688;  // read as UTF-16
inline constexpr uint32_t playListCannotOpen = 2;
inline constexpr WCHAR byteOrderMark = 0xFEFF;  // the first character of a UTF-16 play-list file

// Replaces the lines of the previous file with those of `path`. Returns playListReadAnsi or
// playListReadUtf16 (with no lines when memory runs out), or playListCannotOpen.
uint32_t readPlayListFile(LPCWSTR path);

// Releases the lines read last.
void releasePlayListText();
