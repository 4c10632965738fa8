#pragma once
// The file record of every list the player holds (the play list and the folder tree): three
// words and the path, laid out back to back in an entry store (entry_store.h).
//
//   word 0  bits 0-15 `tenths`, 16-29 `megabytes`, 30 `onNetwork`, 31 `onCard`
//           (tree records: bit 0 set for a file, bits 16-29 the depth)
//   word 1  bits 0-15 `nameOffset`, 16-31 `fileType`
//   word 2  bits 0-15 `index`, 16-31 `playOrder`
//   then    `path`, UTF-16, zero-terminated, at most 259 characters
//
// A record takes only the room its path needs (entryRecordBytes); the declared path array is
// the longest path, so no access through a record ever goes past its own bytes.

#include <cstdint>

#include "platform/types.h"

inline constexpr uint32_t maxEntryPath = 260;  // a path of this many characters is never stored

struct PlayEntry {
    uint32_t tenths : 16;     // tenths digit of the size in MiB, 0..9
    uint32_t megabytes : 14;  // whole MiB of the size
    uint32_t onNetwork : 1;   // found under a network location
    uint32_t onCard : 1;      // found on a mounted volume
    uint16_t nameOffset;      // characters of the folder part of `path`; the name starts there
    uint16_t fileType;        // see the fileType constants
    uint16_t index;           // position in its store when it was added
    uint16_t playOrder;       // 1..n while checked, unchecked 0x7fff, 0 never numbered
    WCHAR path[maxEntryPath];  // room for the longest path and its terminator
};

inline constexpr uint32_t entryHeaderBytes = 12;

// Word 0's location marks, as the scanners hand them down.
inline constexpr uint32_t markOnCard = 0x80000000u;
inline constexpr uint32_t markOnNetwork = 0x40000000u;
inline constexpr uint32_t entryMarkBits = markOnCard | markOnNetwork;

inline constexpr uint16_t playOrderUnchecked = 0x7fff;

// `fileType` values.
inline constexpr uint16_t fileTypeOther = 0;
inline constexpr uint16_t fileTypeMp3 = 5;
inline constexpr uint16_t fileTypeOgg = 6;
inline constexpr uint16_t fileTypeWav = 7;
inline constexpr uint16_t fileTypeCda = 9;
inline constexpr uint16_t fileTypePwi = 10;
inline constexpr uint16_t fileTypeTxt = 21;  // play-list files, tree records only
inline constexpr uint16_t fileTypeM3u = 22;
inline constexpr uint16_t fileTypePl = 23;

// Word 0 for a file of `fileSize` bytes: the size rounded up to the next tenth of a MiB,
// as `megabytes` and `tenths`.
uint32_t entrySizeWord(uint32_t fileSize);

// Word 0 of a record as one value, and setting it as one.
uint32_t entryWord0(const PlayEntry* entry);
void setEntryWord0(PlayEntry* entry, uint32_t word);

// Bytes a record with a path of `pathLength` characters occupies: the three words, the path
// and its terminator, rounded up to a multiple of 4.
inline constexpr uint32_t entryRecordBytes(uint32_t pathLength) {
    return (entryHeaderBytes + 2 * (pathLength + 1) + 3) & ~3u;
}

static_assert(sizeof(PlayEntry) == entryRecordBytes(maxEntryPath - 1), "the declared record is the longest one");
