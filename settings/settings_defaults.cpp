/*
 * Fills the shared settings, player and equalizer records with built-in values, and later repairs
 * what a load left unset. loadSettings runs applySettingsDefaults first, reads the stored values
 * over the result, then runs normaliseSettings; its defaults-only mode stops after the first step.
 * Between the two steps a marker value means "unset": -1 for many options, 0 for volume and hold
 * count, 0xFFFF in a half of the artist marks.
 */
#include "settings/settings_defaults.h"

#include <algorithm>
#include <cstring>

#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "eq/eq_presets.h"
#include "settings/settings_state.h"

namespace {

// Engine buffer settings (per source: 0 MP3, 1 WAV). A read buffer of 99 % of the free
// memory holds the whole file whenever memory allows; 256 KiB is the least a session makes
// do with; 2 seconds of output buffering; reads in 128 KiB pieces.
constexpr int32_t defaultReadBufferSetting = 99;
constexpr uint32_t defaultMinReadBufferKb = 256;
constexpr uint32_t defaultBufferSeconds = 2;
constexpr uint32_t defaultBufferCountHint = 16;
constexpr uint32_t defaultReadChunkKb = 128;

constexpr uint8_t defaultFocusPosition = 10;
constexpr uint8_t defaultChannelGainPosition = 5;
constexpr uint32_t defaultHoldCount = 24;
constexpr uint32_t minHoldCount = 8;
constexpr uint32_t maxHoldCount = 32;
// The low 16 bits hold the opening mark (0x5B), the high 16 bits the closing one (0x5D).
constexpr uint32_t defaultArtistMarks = 0x005D005B;  // "[" and "]"

constexpr int32_t greyFirstStartText = 0x404040, greyFirstStartBack = 0xF0F0F0;

// Longer text is cut to PATH_SLOT_CHARS. The terminator goes in at index `length`, so
// PATH_SLOT_CHARS must stay below PATH_SLOT_SIZE.
void setText(WCHAR (&target)[PATH_SLOT_SIZE], const WCHAR* text) {
    size_t length = std::min<size_t>(std::char_traits<WCHAR>::length(text), PATH_SLOT_CHARS);
    std::copy_n(text, length, target);
    target[length] = 0;
}

void setSlot(int slot, const WCHAR* text) { setText(settings.pathSlots[slot], text); }

// Only -1 counts as unset, so a stored 0 survives as a real choice.
void unsetToDefault(int32_t& option, int32_t value) {
    if (option == -1) option = value;
}

}  // namespace

// Volume and holdCount are not assigned here: the load reads them only while they are 0, so values
// already in use outlast a reload.
void applySettingsDefaults() {
    settings.settingsVersion = 0;
    settings.playMode = 0;
    settings.noLogFile = 0;
    settings.sortKey = 0;
    settings.artistMarks = 0xFFFFFFFF;
    equalizer.eqPreset = 1;
    eqDefaultControls();
    // sizeof serves as the element count, which holds only while a position is one byte.
    std::fill_n(&settings.channelGainPositions[0][0], sizeof settings.channelGainPositions, defaultChannelGainPosition);
    std::fill_n(settings.eqFocusPositions, EQ_PRESET_COUNT, defaultFocusPosition);
    setSlot(0, u"");
    setSlot(12, u"*.mp3");
    setSlot(14, u"*.wav");
    setText(settings.viewer, u"xdg-open");
    settings.recurse = 1;
    settings.browseFiles = 1;
    player.sourceIndex = mp3Source;
    // Both are read from the store only while unset; a zero record would never load them.
    if (player.audioQuirks == 0) player.audioQuirks = -1;
    if (player.panelOptions == 0) player.panelOptions = -1;

    for (int source = 0; source < 2; ++source) {
        player.readBufferSetting[source] = defaultReadBufferSetting;
        player.minReadBufferKb[source] = defaultMinReadBufferKb;
        player.bufferSecondsSetting[source] = defaultBufferSeconds;
    }
    player.bufferCountHint = defaultBufferCountHint;
    player.readChunkKb = defaultReadChunkKb;
    player.mappingThreshold = defaultMappingThreshold;
}

// Also runs when the key could not be opened, so it must work from the defaults alone.
void normaliseSettings() {
    player.sourceIndex = mp3Source;
    // The load lets 0 to 6 through; a stored 3 becomes 0 here.
    if (settings.playMode != 0 && settings.playMode != 4) settings.playMode = 0;
    if (settings.pathSlots[0][0] == 0) setSlot(0, u"*.txt");
    if (settings.pathSlots[2][0] == 0) setSlot(2, u"*.txt");

    for (int band = 0; band < EQ_BAND_COUNT; ++band) {
        EqBandSetting preset = eqSettingFromPositions(static_cast<int>(equalizer.eqPreset), band);
        EqBandSetting current = eqReadBand(band);
        // Only centre and Q come from the preset; the rest of the band's current setting is
        // written back as read.
        current.centre = preset.centre;
        current.q10 = preset.q10;
        current.qPosition = preset.qPosition;
        eqSetBand(band, current);
    }

    // One unset half replaces both: 0x005DFFFF becomes 0x005D005B.
    if ((settings.artistMarks & 0xFFFF) == 0xFFFF || (settings.artistMarks >> 16) == 0xFFFF) {
        settings.artistMarks = defaultArtistMarks;
    }
    if (player.volume == 0) player.volume = defaultVolume;
    if (player.holdCount == 0) player.holdCount = defaultHoldCount;
    // Clamping follows the zero test, so an unset count becomes 24, not the minimum 8; a stored
    // 100 becomes 32.
    player.holdCount = std::clamp(player.holdCount, minHoldCount, maxHoldCount);
    unsetToDefault(player.audioQuirks, 0);
    unsetToDefault(settings.skipNetworkFolder, 1);
    unsetToDefault(settings.restoreListAtStart, 1);
    unsetToDefault(settings.treeListsFiles, 1);
    unsetToDefault(player.panelOptions, 0);
    if (player.mappingThreshold == 0) player.mappingThreshold = defaultMappingThreshold;
    if (player.readChunkKb < 4) player.readChunkKb = 0;
    unsetToDefault(player.timingFlags, 0);

    // A greyscale display draws its first start, before anything was stored, dark on light.
    const bool greyFirstStart = settings.colourDisplay == 0 && settings.settingsVersion == 0;
    // Each colour is tested separately, so a stored text colour stays even when the background
    // takes its default.
    unsetToDefault(settings.schemeTextColour, greyFirstStart ? greyFirstStartText : defaultSchemeText);
    unsetToDefault(settings.schemeBackColour, greyFirstStart ? greyFirstStartBack : defaultSchemeBack);
    unsetToDefault(settings.listTextColour, defaultListText);
    unsetToDefault(settings.listBackColour, defaultListBack);
}
