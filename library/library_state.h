#pragma once
// The library's share of the process state: what the scanners know of the mounted volumes,
// the lines of the play-list file read last, the program's folder, and the orders of the
// play list. The settings that steer them (`recurse`, `browseFiles`, `pathSlots`,
// `skipNetworkFolder`, `artistMarks`, `sortKey`, `playMode`) live in the settings record.
// Everything here is used on the user-interface thread only, except the shuffle order, which
// the chooser also reads on the player thread under the play-list lock (play_list_lock.h).

#include <cstdint>

#include "platform/types.h"

inline constexpr uint32_t maxCardNames = 8;
inline constexpr uint32_t cardNameChars = 32;
inline constexpr uint32_t maxPlayListLines = 99;
inline constexpr uint32_t shuffleTableEntries = 99;
inline constexpr uint32_t programFolderChars = 260;

// Values of the `playMode` setting.
inline constexpr uint32_t playModeSequence = 0;  // play-order queue, played rows are unchecked
inline constexpr uint32_t playModeWrapping = 1;  // play order, wrapping at both ends
inline constexpr uint32_t playModeShuffle = 4;   // the shuffle order of all rows

struct LibraryState {
    // Mounted volumes in the root, by findMountedVolumes; each name shorter than 32 characters.
    WCHAR cardNames[maxCardNames][cardNameChars];
    uint32_t cardCount;
    const WCHAR* networkFolderName = u"NETWORK";  // the root folder the network shares appear under

    // Lines of the play-list file read last (readPlayListFile): back to back in `plText`, each
    // zero-terminated, bytes or UTF-16 units as in the file.
    uint8_t* plText;
    uint32_t plLineOffsets[maxPlayListLines];  // byte offset of line i in plText
    uint32_t plLineCount;
    uint32_t plTextReserved;  // plText's size rounded up to a multiple of 4096

    // The program's folder with its trailing separator; play lists live in its "pl" folder.
    WCHAR programFolder[programFolderChars];

    // The shuffled row order: made at every build and append, kept for the life of the program.
    uint32_t* shuffleOrder;  // shuffleTableEntries words once allocated
    uint32_t shuffleCount;   // rows when the order was made

    // The artist marks compareEntries looks for, taken from the setting at its first call.
    WCHAR artistOpen = u'[';
    WCHAR artistClose = u']';
    bool artistMarksTaken;
};

extern LibraryState library;
