#pragma once
// The settings that the store keeps or sets at start-up for the play list, the panel and
// the log. The equalizer's preset controls live in eq/ (EqualizerState), the engine's
// settings in PlayerState; this record holds the rest, grouped by the subsystem that reads
// them. Options marked "-1 unset" hold -1 until the settings load gives them their value.

#include <cstdint>

#include "eq/eq_state.h"
#include "platform/types.h"

inline constexpr int PATH_SLOT_COUNT = 24;
inline constexpr int PATH_SLOT_CHARS = 260;  // characters a slot holds, as many as the mask box takes
inline constexpr int PATH_SLOT_SIZE = PATH_SLOT_CHARS + 1;  // with the terminator
inline constexpr int CHANNEL_GAIN_BARS = 2;

// Sort keys (`sortKey`; only its low byte counts). The play order is never kept.
inline constexpr uint32_t sortByShuffle = 0;
inline constexpr uint32_t sortByTitle = 1;
inline constexpr uint32_t sortByArtist = 2;
inline constexpr uint32_t sortByPlayOrder = 3;
inline constexpr uint32_t sortBySize = 4;

struct SettingsState {
    uint32_t settingsVersion = 0;  // "z" as read; 0 means nothing was stored yet

    // Play list and file page.
    uint32_t playMode = 0;  // 0 sequence, 4 shuffle ("play")
    WCHAR pathSlots[PATH_SLOT_COUNT][PATH_SLOT_SIZE] = {};  // slot = 12 x browseFiles + 2 x source
    uint32_t recurse = 0;
    uint32_t browseFiles = 0;
    uint32_t sortKey = 0;  // "lvso": sortByShuffle ... sortBySize
    uint32_t artistMarks = 0xFFFFFFFF;  // low word opening, high word closing character; 0xFFFF unset
    int32_t skipNetworkFolder = -1;  // -1 unset
    int32_t restoreListAtStart = -1;  // -1 unset
    int32_t treeListsFiles = -1;  // -1 unset
    WCHAR viewer[PATH_SLOT_SIZE] = {};  // the program that shows a play-list file ("viewer")

    // Equalizer page: per preset.
    uint8_t eqFocusPositions[EQ_PRESET_COUNT] = {};  // "EQactive": focus-ring position 0..17
    uint8_t channelGainPositions[EQ_PRESET_COUNT][CHANNEL_GAIN_BARS] = {};  // "gain2": left, right, 1..9

    // Display. colourDisplay is measured by start-up before the load; the colours are
    // COLORREF values, -1 unset.
    uint32_t colourDisplay = 1;
    int32_t schemeTextColour = -1;
    int32_t schemeBackColour = -1;
    int32_t listTextColour = -1;
    int32_t listBackColour = -1;

    // Log.
    uint32_t noLogFile = 0;  // "noZuxtxt"
};

extern SettingsState settings;
