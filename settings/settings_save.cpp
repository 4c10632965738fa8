#include "engine/player_state.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/settings_key.h"
#include "settings/settings_names.h"
#include "settings/settings_state.h"

namespace {

constexpr uint32_t savedVersion = 8;
constexpr uint32_t bracketMarks = 0x005D005B;  // "[" and "]"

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

    writeDword(key, valueNoLogFile, settings.noLogFile);
    writeDword(key, valuePanelOptions, player.panelOptions == -1 ? 0 : static_cast<uint32_t>(player.panelOptions));
    writeDword(key, valueArtistMarks, artistMarksToSave());
    writeDword(key, valueVolume, player.volume == 0 ? quietestKeptVolume : player.volume);
    writeBytes(key, valueChannelGains, &settings.channelGainPositions[0][0], sizeof settings.channelGainPositions);
    writeBytes(key, valuePresetPositions, &equalizer.eqPresetPositions[1][0], storedPresets * EQ_POSITION_BYTES);
    writeBytes(key, valueQ10Table, equalizer.eqQ10Table, sizeof equalizer.eqQ10Table);
    writeBytes(key, valueCentreTable, centres, sizeof centres);
    writeDword(key, valuePreset, equalizer.eqPreset);
    writeBytes(key, valueEqFocus, settings.eqFocusPositions, sizeof settings.eqFocusPositions);
    writeString(key, valueFileMask, settings.pathSlots[fileMaskSlot]);
    writeString(key, valuePlayListFile, settings.pathSlots[playListFileSlot]);
    writeDword(key, valuePlayMode, settings.playMode);
    writeDword(key, valueSortKey, settings.sortKey);
    writeDword(key, valueAudioQuirks, static_cast<uint32_t>(player.audioQuirks));
    writeDword(key, valueHoldCount, player.holdCount);
    status = writeDword(key, valueVersion, savedVersion);

    // The values reach the disk when the key is closed: a failure there is the save's result.
    LONG closed = RegCloseKey(key);
    return static_cast<uint32_t>(status != 0 ? status : closed);
}
