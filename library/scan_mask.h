#pragma once
// How the scanners take a file mask apart and put the file mask of a sub-folder
// together. A file mask is a path whose last part, and optionally folder parts, hold the
// wildcards "*" and "?"; "\\", "/" and ":" separate its parts.

#include <cstdint>
#include <string>
#include <string_view>

struct ScanMask {
    bool wildcardFolder;    // a folder part holds a wildcard: this level lists folders only
    bool hasStar;           // a "*" occurs anywhere: hidden files are left out
    std::u16string folder;  // the folder part with its last separator, or the folder pattern
    uint32_t prefixLength;  // characters of `folder` that every path found here begins with
    std::u16string rest;    // what follows the folder part: its last separator and the file
                            // pattern, or for a wildcard folder the text after it
};

// Splits a file mask. Without any separator the folder part is "\\": the file mask
// is taken from the root.
ScanMask splitMask(std::u16string_view mask);

// The folder part every path found at this level begins with.
std::u16string_view pathBase(const ScanMask& mask);

// The pattern that lists the folders of this level: the folder pattern of a wildcard folder,
// else the folder part followed by "*".
std::u16string folderPattern(const ScanMask& mask);

// The file mask for a sub-folder of this level: the path base, the folder's name, a
// separator unless the name ends with one or the rest begins with one, and the rest.
std::u16string subMask(const ScanMask& mask, std::u16string_view folderName);

// The type of a media file by its extension (names longer than 4 characters with a "."):
// ".mp3" 5, ".ogg" 6, ".wav" 7, ".cda" 9, ".pwi" 10, anything else 0.
uint16_t mediaFileType(std::u16string_view name);

// The type of a play-list file (names of at least 4 characters): ".txt" 21, ".m3u" 22, an
// extension beginning with ".pl" 23; 0 for any other name.
uint16_t playListFileType(std::u16string_view name);
