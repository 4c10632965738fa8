#include "engine/player_state.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/settings_key.h"
#include "settings/settings_state.h"

namespace {

constexpr uint32_t sortByPlayOrder = 3;
constexpr uint32_t savedVersion = 8;
constexpr uint32_t bracketMarks = 0x005D005B;  // "[" and "]"
constexpr int storedPresets = EQ_PRESET_COUNT - 1;

// A stored 0 means "no volume kept" and loads as the default (loud) volume, so a muted
// bar is kept as the quietest volume that still comes back.
constexpr uint32_t quietestKeptVolume = 1;

uint32_t artistMarksToSave() {
    const uint32_t marks = settings.artistMarks;
    return (marks & 0xFFFF) == 0xFFFF || (marks >> 16) == 0xFFFF ? bracketMarks : marks;
}

}  // namespace

uint32_t saveSettings() {
    HKEY key = nullptr;
    LONG status = openSettingsKey(true, &key);
    if (status != 0) return static_cast<uint32_t>(status);

    if (settings.sortKey == sortByPlayOrder) settings.sortKey = 0;  // this order is never kept

    uint8_t centres[sizeof equalizer.eqCentreTable];
    const uint32_t* entry = &equalizer.eqCentreTable[0][0];
    for (size_t i = 0; i < sizeof centres; i += 4, ++entry) {
        for (int b = 0; b < 4; ++b) centres[i + b] = static_cast<uint8_t>(*entry >> (8 * b));
    }

    writeDword(key, u"noZuxtxt", settings.noLogFile);
    writeDword(key, u"noicon", player.panelOptions == -1 ? 0 : static_cast<uint32_t>(player.panelOptions));
    writeDword(key, u"artmarks", artistMarksToSave());
    writeDword(key, u"savevol", player.volume == 0 ? quietestKeptVolume : player.volume);
    writeBytes(key, u"gain2", &settings.channelGainPositions[0][0], sizeof settings.channelGainPositions);
    writeBytes(key, u"EQ3", &equalizer.eqPresetPositions[1][0], storedPresets * EQ_POSITION_BYTES);
    writeBytes(key, u"EQ3_Q10", equalizer.eqQ10Table, sizeof equalizer.eqQ10Table);
    writeBytes(key, u"EQ3_CF", centres, sizeof centres);
    writeDword(key, u"EQselect", equalizer.eqPreset);
    writeBytes(key, u"EQactive", settings.eqFocusPositions, sizeof settings.eqFocusPositions);
    writeString(key, u"fmask", settings.pathSlots[12]);
    writeString(key, u"plfile", settings.pathSlots[0]);
    writeDword(key, u"play", settings.playMode);
    writeDword(key, u"lvso", settings.sortKey);
    writeDword(key, u"hwispoppy", static_cast<uint32_t>(player.audioQuirks));
    writeDword(key, u"hwholdcnt", player.holdCount);
    status = writeDword(key, u"z", savedVersion);

    // The values reach the disk when the key is closed: a failure there is the save's result.
    LONG closed = RegCloseKey(key);
    return static_cast<uint32_t>(status != 0 ? status : closed);
}
