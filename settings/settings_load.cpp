#include <algorithm>
#include <cstring>

#include "engine/player_state.h"
#include "eq/eq_presets.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/settings_defaults.h"
#include "settings/settings_key.h"
#include "settings/settings_names.h"
#include "settings/settings_state.h"

namespace {

constexpr uint32_t keyNotOpened = 2;
constexpr uint32_t maxPlayMode = 6;
constexpr uint8_t maxFocusPosition = 17;
constexpr uint32_t maxAudioQuirks = 3;
constexpr uint32_t maxPreset = 6;
constexpr uint8_t minQ10 = 5, maxQ10 = 99;
constexpr uint32_t minCentre = 30, maxCentre = 18000;
// A slot's whole text with its terminator: what the mask box takes comes back.
constexpr uint32_t maxStringBytes = PATH_SLOT_SIZE * sizeof(WCHAR);
constexpr uint32_t maxSortKey = sortBySize;

uint8_t within(uint8_t value, uint8_t low, uint8_t high, uint8_t otherwise) {
    return value >= low && value <= high ? value : otherwise;
}

void readEqFocus(HKEY key) {
    uint32_t length = 0;
    readBytes(key, valueEqFocus, settings.eqFocusPositions, EQ_PRESET_COUNT, &length);
    for (uint8_t& position : settings.eqFocusPositions) {
        if (position > maxFocusPosition) position = 0;
    }
}

// Presets 1..6, 16 bytes each. Bytes that were not stored keep their defaults.
void readPresetPositions(HKEY key) {
    uint32_t length = 0;
    readBytes(key, valuePresetPositions, &equalizer.eqPresetPositions[1][0], storedPresets * EQ_POSITION_BYTES, &length);
    for (int preset = 1; preset < EQ_PRESET_COUNT; ++preset) {
        uint8_t* p = equalizer.eqPresetPositions[preset];
        for (int band = 0; band < EQ_BAND_COUNT; ++band) {
            p[EQ_Q_OFFSET + band] = within(p[EQ_Q_OFFSET + band], 1, EQ_Q_POSITIONS, 3);
            p[EQ_FREQUENCY_OFFSET + band] = within(p[EQ_FREQUENCY_OFFSET + band], 1, EQ_FREQUENCY_POSITIONS, 5);
            p[EQ_GAIN_OFFSET + band] = within(p[EQ_GAIN_OFFSET + band], 1, EQ_GAIN_POSITIONS, 13);
        }
    }
}

void readQ10Table(HKEY key) {
    uint32_t length = 0;
    readBytes(key, valueQ10Table, equalizer.eqQ10Table, sizeof equalizer.eqQ10Table, &length);
    const bool good = std::all_of(equalizer.eqQ10Table, equalizer.eqQ10Table + EQ_Q_POSITIONS,
                                  [](uint8_t q) { return q >= minQ10 && q <= maxQ10; });
    if (!good) std::copy_n(eqDefaultQ10Table, EQ_Q_POSITIONS, equalizer.eqQ10Table);
}

// The whole table or none of it: a wrong size or one frequency out of range keeps the
// built-in table.
void readCentreTable(HKEY key) {
    uint8_t bytes[sizeof equalizer.eqCentreTable];
    uint32_t length = 0;
    if (readBytes(key, valueCentreTable, bytes, sizeof bytes, &length) != 0 || length != sizeof bytes) return;
    uint32_t table[EQ_BAND_COUNT][EQ_FREQUENCY_POSITIONS];
    uint32_t* entry = &table[0][0];
    for (size_t i = 0; i < sizeof bytes; i += 4, ++entry) {
        *entry = bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (uint32_t{bytes[i + 3]} << 24);
        if (*entry < minCentre || *entry > maxCentre) return;
    }
    std::memcpy(equalizer.eqCentreTable, table, sizeof table);
}

void readChannelGains(HKEY key) {
    uint32_t length = 0;
    readBytes(key, valueChannelGains, &settings.channelGainPositions[0][0], sizeof settings.channelGainPositions, &length);
    for (auto& preset : settings.channelGainPositions) {
        for (uint8_t& position : preset) position = within(position, 1, 9, 5);
    }
}

LONG readSlot(HKEY key, const WCHAR* name, int slot) {
    return readString(key, name, settings.pathSlots[slot], maxStringBytes);
}

// The stored values in their order, each with its check. Returns the status of the last.
LONG readStoredValues(HKEY key) {
    uint32_t v = 0;
    settings.settingsVersion = readDword(key, valueVersion, &v) == 0 ? v : 0;
    if (player.panelOptions == -1 && readDword(key, valuePanelOptions, &v) == 0) player.panelOptions = static_cast<int32_t>(v);
    settings.playMode = readDword(key, valuePlayMode, &v) == 0 && v <= maxPlayMode ? v : 0;
    if (player.volume == 0 && readDword(key, valueVolume, &v) == 0) player.volume = v & 63;
    readEqFocus(key);
    if (player.audioQuirks == -1 && readDword(key, valueAudioQuirks, &v) == 0) {
        player.audioQuirks = static_cast<int32_t>(std::min(v, maxAudioQuirks));
    }
    if (player.holdCount == 0 && readDword(key, valueHoldCount, &v) == 0) player.holdCount = v;
    equalizer.eqPreset = readDword(key, valuePreset, &v) == 0 && v <= maxPreset ? v : 0;
    readPresetPositions(key);
    readQ10Table(key);
    readCentreTable(key);
    readChannelGains(key);
    // Every save writes these three; reading them back keeps the user's sort order, artist
    // marks and log switch across a restart instead of overwriting them at the next save.
    if (readDword(key, valueNoLogFile, &v) == 0) settings.noLogFile = v;
    if (readDword(key, valueArtistMarks, &v) == 0) settings.artistMarks = v;
    if (readDword(key, valueSortKey, &v) == 0) settings.sortKey = v <= maxSortKey && v != sortByPlayOrder ? v : 0;
    // The viewer is an option a person sets in the store by hand; saving never writes it.
    readString(key, valueViewer, settings.viewer, maxStringBytes);
    if (readSlot(key, valuePlayListFile, playListFileSlot) != 0) settings.pathSlots[playListFileSlot][0] = 0;
    return readSlot(key, valueFileMask, fileMaskSlot);
}

}  // namespace

uint32_t loadSettings(uint32_t mode) {
    applySettingsDefaults();
    if (mode == SETTINGS_LOAD_DEFAULTS) return 0;

    uint32_t status = keyNotOpened;
    HKEY key = nullptr;
    if (openSettingsKey(false, &key) == 0) {
        status = static_cast<uint32_t>(readStoredValues(key));
        RegCloseKey(key);
    }
    normaliseSettings();
    return status;
}
