/*
 * Writes small registry files by hand, runs loadSettings() on them and checks what it leaves in
 * the globals settings, player and equalizer. The cases cover a missing key, a key with few
 * values, stored values in and out of range, fields that start-up has already set, and the mode
 * that reads nothing. Because a load respects some fields that are already set, the globals have
 * to be put back with freshStart() before another load in the same test.
 */
#include <functional>
#include <vector>

#include "eq/eq_presets.h"
#include "platform/kernel/beep.h"
#include "platform/kernel/errors.h"
#include "settings_fixture.h"

namespace {

// Gives the comma-separated form that follows "hex:" in a registry file: the bytes 0 and 17 become
// "00,11".
std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string out;
    char item[4];
    for (uint8_t b : bytes) {
        std::snprintf(item, sizeof item, "%02x", b);
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

// A centre table as stored: little-endian 32-bit values, band after band. Each is its default plus
// one, so a table that was really loaded differs from the defaults; the first, 30 by default, is
// stored as 31 (1f,00,00,00). Band 4, position 8 takes the given value instead, which lets a test
// put a single frequency out of range.
std::vector<uint8_t> centreTableBytes(uint32_t replaceLastWith) {
    std::vector<uint8_t> bytes;
    for (int band = 0; band < EQ_BAND_COUNT; ++band) {
        for (int p = 0; p < EQ_FREQUENCY_POSITIONS; ++p) {
            uint32_t v = eqDefaultCentreTable[band][p] + 1;
            if (band == 4 && p == 8) v = replaceLastWith;
            for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
        }
    }
    return bytes;
}

// Returns a string object so that the comparisons go by the text.
std::u16string slot(int index) { return settings.pathSlots[index]; }

TEST_F(SettingsTest, WithoutAKeyTheDefaultsStandAfterThreeTriesAndABeep) {
    // A slower clock than the fixture's, so that the work between the tries adds little to the
    // two seconds between them.
    platform::setTimeScale(10);
    // The count runs on for the whole process, so only its growth is checked.
    const unsigned beeps = platform::messageBeepCount();
    const DWORD start = GetTickCount();
    EXPECT_EQ(loadSettings(SETTINGS_LOAD_FULL), 2u);
    // The subtraction is unsigned, so the difference stays right even if the tick count wraps in
    // between.
    EXPECT_GE(GetTickCount() - start, 2000u);  // a second before each of the second and third tries
    // The three failed tries together give one beep, not one each.
    EXPECT_EQ(platform::messageBeepCount(), beeps + 1);
    platform::setTimeScale(1000);

    // Without a key the preset is 1; with a key that merely lacks "EQselect" it is 0, as the next
    // test shows.
    EXPECT_EQ(equalizer.eqPreset, 1u);
    EXPECT_EQ(player.volume, 57u);
    EXPECT_EQ(settings.playMode, 0u);
    EXPECT_EQ(slot(0), u"*.txt");
    EXPECT_EQ(slot(2), u"*.txt");
    EXPECT_EQ(slot(12), u"*.mp3");
    EXPECT_EQ(slot(14), u"*.wav");
    EXPECT_EQ(player.holdCount, 24u);
    EXPECT_EQ(player.audioQuirks, 0);
    EXPECT_EQ(player.panelOptions, 0);
    // freshStart() left -1 here and 1 in sourceIndex, so these zeros show that the load writes
    // both fields.
    EXPECT_EQ(player.timingFlags, 0);
    EXPECT_EQ(player.sourceIndex, 0u);
    EXPECT_EQ(settings.recurse, 1u);
    EXPECT_EQ(settings.browseFiles, 1u);
    EXPECT_EQ(settings.artistMarks, 0x005D005Bu);
    EXPECT_EQ(settings.skipNetworkFolder, 1);
    EXPECT_EQ(settings.restoreListAtStart, 1);
    EXPECT_EQ(settings.treeListsFiles, 1);
    EXPECT_EQ(settings.eqFocusPositions[6], 10);
    EXPECT_EQ(settings.channelGainPositions[3][1], 5);
    EXPECT_EQ(settings.schemeTextColour, 0xF0F0F0);
    EXPECT_EQ(settings.schemeBackColour, 0x000060);
    EXPECT_EQ(settings.listBackColour, 0x60D0E0);
    EXPECT_EQ(std::u16string(settings.viewer), u"xdg-open");
    // Engine buffer settings.
    EXPECT_EQ(player.readBufferSetting[0], 99);
    EXPECT_EQ(player.minReadBufferKb[0], 256u);
    EXPECT_EQ(player.bufferSecondsSetting[0], 2u);
    EXPECT_EQ(player.readChunkKb, 128u);
    EXPECT_EQ(player.mappingThreshold, 0x600000u);

    // The current preset's Q and centre reach the bands; the gains stay as they were.
    EqBandSetting low = eqReadBand(0);
    EXPECT_EQ(low.centre, 100u);
    // Q positions count from 1: position 1 reads the first entry of the Q table, whose default is
    // 5.
    EXPECT_EQ(low.q10, 5u);
    EXPECT_EQ(low.qPosition, 1u);
    EXPECT_EQ(low.gain, 0);
    EXPECT_EQ(eqReadBand(4).centre, 10000u);
    EXPECT_EQ(equalizer.eqBands[2].redesign, 1u);
}

TEST_F(SettingsTest, KeyWithoutEqSelectGivesPresetZero) {
    writeKey("\"z\"=dword:00000008\n");
    const unsigned beeps = platform::messageBeepCount();
    // The result is the same 2 as for a missing key although the load went through, so a nonzero
    // result does not mean that nothing was read. The beep count is what tells the two apart.
    EXPECT_EQ(loadSettings(SETTINGS_LOAD_FULL), static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));  // "fmask" is missing
    EXPECT_EQ(platform::messageBeepCount(), beeps);
    EXPECT_EQ(equalizer.eqPreset, 0u);
    EXPECT_EQ(settings.settingsVersion, 8u);
    EXPECT_EQ(slot(12), u"*.mp3");
}

// One row of the table below: the value lines to put under the settings key, and the check to run
// after loading them. `what` names the row when a check fails.
struct LoadCase {
    const char* what;
    std::string lines;
    std::function<void()> check;
};

TEST_F(SettingsTest, StoredValuesAreCheckedAsTheyLoad) {
    // Six presets of 16 bytes, for presets 1 to 6; preset 0 is not stored. In each, bytes 0 to 4
    // are the bands' Q positions, 5 to 9 the frequency positions and 10 to 14 the gain positions.
    // The values 2, 8 and 20 are in range and differ from the replacements 3, 5 and 13, so a kept
    // byte cannot pass for a replaced one.
    std::vector<uint8_t> positions(96);
    for (int preset = 1; preset <= 6; ++preset) {
        uint8_t* p = &positions[(preset - 1) * 16];
        for (int b = 0; b < 5; ++b) {
            p[b] = 2;
            p[5 + b] = 8;
            p[10 + b] = 20;
        }
    }
    // Preset 2 starts at byte 16, its frequencies 5 further on. The loaded table has a row for
    // preset 0 as well, so this byte arrives at [2][6].
    positions[16 + 5 + 1] = 0;   // preset 2, band 1: frequency position 0
    positions[32 + 0] = 6;       // preset 3, band 0: Q position 6
    positions[48 + 10 + 4] = 26;  // preset 4, band 4: gain position 26

    // 17000 is an accepted frequency, so the length is the only thing wrong: 176 bytes, one value
    // short of the 180 of a full table.
    std::vector<uint8_t> shortTable = centreTableBytes(17000);
    shortTable.resize(176);

    // Some of the numbers worked out: savevol 0xC8 is 200, and 200 & 63 leaves 8; 0x40 leaves 0,
    // which counts as unset and becomes 57. For hwholdcnt, 0 becomes 24, while 3 is raised to 8
    // and 40 (0x28) lowered to 32. The order of the rows matters in places, because freshStart()
    // does not reset the Q and centre tables.
    const std::vector<LoadCase> cases = {
        {"play 4 survives", "\"play\"=dword:00000004\n", [] { EXPECT_EQ(settings.playMode, 4u); }},
        {"play 2 comes back as 0", "\"play\"=dword:00000002\n", [] { EXPECT_EQ(settings.playMode, 0u); }},
        {"play 7 is out of range", "\"play\"=dword:00000007\n", [] { EXPECT_EQ(settings.playMode, 0u); }},
        {"savevol keeps its low 6 bits", "\"savevol\"=dword:000000c8\n", [] { EXPECT_EQ(player.volume, 8u); }},
        {"savevol 64 is 0, so 57", "\"savevol\"=dword:00000040\n", [] { EXPECT_EQ(player.volume, 57u); }},
        {"hwholdcnt 0", "\"hwholdcnt\"=dword:00000000\n", [] { EXPECT_EQ(player.holdCount, 24u); }},
        {"hwholdcnt 3", "\"hwholdcnt\"=dword:00000003\n", [] { EXPECT_EQ(player.holdCount, 8u); }},
        {"hwholdcnt 40", "\"hwholdcnt\"=dword:00000028\n", [] { EXPECT_EQ(player.holdCount, 32u); }},
        {"hwholdcnt 16", "\"hwholdcnt\"=dword:00000010\n", [] { EXPECT_EQ(player.holdCount, 16u); }},
        {"hwispoppy 9", "\"hwispoppy\"=dword:00000009\n", [] { EXPECT_EQ(player.audioQuirks, 3); }},
        {"hwispoppy 2", "\"hwispoppy\"=dword:00000002\n", [] { EXPECT_EQ(player.audioQuirks, 2); }},
        {"EQselect 7", "\"EQselect\"=dword:00000007\n", [] { EXPECT_EQ(equalizer.eqPreset, 0u); }},
        {"EQselect 3", "\"EQselect\"=dword:00000003\n", [] { EXPECT_EQ(equalizer.eqPreset, 3u); }},
        {"noicon", "\"noicon\"=dword:00010800\n", [] { EXPECT_EQ(player.panelOptions, 0x10800); }},
        {"z", "\"z\"=dword:00000005\n", [] { EXPECT_EQ(settings.settingsVersion, 5u); }},
        {"EQ3_Q10 with one bad byte", "\"EQ3_Q10\"=hex:06,0b,03,12,15,00,00,00\n",
         [] {
             // Only the third byte, 3, is bad, yet the first entry is 5 and not the stored 6: one
             // bad byte rejects the whole list.
             const uint8_t expected[5] = {5, 10, 14, 17, 20};
             EXPECT_EQ(std::memcmp(equalizer.eqQ10Table, expected, 5), 0);
         }},
        {"EQ3_Q10 good", "\"EQ3_Q10\"=hex:06,0b,0f,12,63,00,00,00\n",
         [] {
             EXPECT_EQ(equalizer.eqQ10Table[4], 99);
             EXPECT_EQ(eqReadBand(0).q10, 6u);  // preset 0's band 0 sits at Q position 1
         }},
        {"EQ3_Q10 short keeps the other defaults", "\"EQ3_Q10\"=hex:07,0c\n",
         [] {
             EXPECT_EQ(equalizer.eqQ10Table[0], 7);
             // The row before loaded 15 here and freshStart() leaves this table alone, so 14 shows
             // that the load puts the defaults back before it reads.
             EXPECT_EQ(equalizer.eqQ10Table[2], 14);
         }},
        {"EQ3_CF with one frequency above 18000", "\"EQ3_CF\"=hex:" + hexOf(centreTableBytes(18001)) + "\n",
         [] { EXPECT_EQ(std::memcmp(equalizer.eqCentreTable, eqDefaultCentreTable, 180), 0); }},
        {"EQ3_CF good", "\"EQ3_CF\"=hex:" + hexOf(centreTableBytes(17000)) + "\n",
         [] {
             EXPECT_EQ(equalizer.eqCentreTable[0][0], 31u);
             EXPECT_EQ(equalizer.eqCentreTable[4][8], 17000u);
         }},
        {"EQ3_CF of the wrong size",
         "\"EQ3_CF\"=hex:" + hexOf(shortTable) + "\n",
         [] { EXPECT_EQ(std::memcmp(equalizer.eqCentreTable, eqDefaultCentreTable, 180), 0); }},
        {"EQ3 positions", "\"EQ3\"=hex:" + hexOf(positions) + "\n",
         [] {
             EXPECT_EQ(equalizer.eqPresetPositions[2][5 + 1], 5);   // out of range: 5
             EXPECT_EQ(equalizer.eqPresetPositions[2][1], 2);       // the band's Q kept
             EXPECT_EQ(equalizer.eqPresetPositions[2][10 + 1], 20);  // and its gain
             EXPECT_EQ(equalizer.eqPresetPositions[3][0], 3);
             EXPECT_EQ(equalizer.eqPresetPositions[4][10 + 4], 13);
             EXPECT_EQ(equalizer.eqPresetPositions[6][5], 8);
             EXPECT_EQ(equalizer.eqPresetPositions[0][5], 7);  // preset 0 keeps its defaults
         }},
        {"EQactive", "\"EQactive\"=hex:00,11,12,05,ff,10,03\n",
         [] {
             // 0x11 is 17 and is kept; 0x12 (18) and 0xff are too high and become 0, each without
             // touching its neighbours.
             const uint8_t expected[7] = {0, 17, 0, 5, 0, 16, 3};
             EXPECT_EQ(std::memcmp(settings.eqFocusPositions, expected, 7), 0);
         }},
        {"EQactive too long is not read", "\"EQactive\"=hex:01,01,01,01,01,01,01,01\n",
         [] { EXPECT_EQ(settings.eqFocusPositions[0], 10); }},
        {"gain2", "\"gain2\"=hex:01,09,00,0a,03,07\n",
         [] {
             EXPECT_EQ(settings.channelGainPositions[0][0], 1);
             EXPECT_EQ(settings.channelGainPositions[0][1], 9);
             // The bytes are pairs, one for each row. The second pair, 0 and 10, falls outside the
             // range on either side, and both become 5.
             EXPECT_EQ(settings.channelGainPositions[1][0], 5);
             EXPECT_EQ(settings.channelGainPositions[1][1], 5);
             EXPECT_EQ(settings.channelGainPositions[2][1], 7);
             // Three pairs were stored, so this row keeps its default.
             EXPECT_EQ(settings.channelGainPositions[4][0], 5);
         }},
        {"folder mask and play-list path", "\"fmask\"=\"\\\\Storage Card\\\\Music\\\\*.mp3\"\n\"plfile\"=\"\\\\My Documents\\\\a.txt\"\n",
         [] {
             // Backslashes are doubled once for C++ and once more for the registry file, so four
             // in the source load as one.
             EXPECT_EQ(slot(12), u"\\Storage Card\\Music\\*.mp3");
             EXPECT_EQ(slot(0), u"\\My Documents\\a.txt");
         }},
        {"plfile as long as the mask box takes", "\"plfile\"=\"" + std::string(260, 'x') + "\"\n",
         [] { EXPECT_EQ(slot(0), std::u16string(260, u'x')); }},
        {"plfile longer than a slot is not read", "\"plfile\"=\"" + std::string(261, 'x') + "\"\n",
         [] { EXPECT_EQ(slot(0), u"*.txt"); }},
        {"fmask stored without its terminator", "\"fmask\"=hex(1):2a,00,2e,00,6d,00\n",
         [] { EXPECT_EQ(slot(12), u"*.m"); }},
        {"the viewer a person set", "\"viewer\"=\"mousepad\"\n",
         [] { EXPECT_EQ(std::u16string(settings.viewer), u"mousepad"); }},
        {"the log switch, the marks and the sort order come back",
         "\"noZuxtxt\"=dword:00000001\n\"artmarks\"=dword:003e003c\n\"lvso\"=dword:00000002\n",
         [] {
             EXPECT_EQ(settings.noLogFile, 1u);
             EXPECT_EQ(settings.artistMarks, 0x003E003Cu);
             EXPECT_EQ(settings.sortKey, 2u);
         }},
        {"lvso 3 is never kept", "\"lvso\"=dword:00000003\n", [] { EXPECT_EQ(settings.sortKey, 0u); }},
        {"text where a number belongs", "\"play\"=\"4\"\n", [] { EXPECT_EQ(settings.playMode, 0u); }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed before each load: a volume or hold count left by the previous row would count as
        // already set, and the stored value would be passed over.
        freshStart();
        writeKey(c.lines);
        // The result is not checked, since a key without "fmask" gives a nonzero one even when its
        // values load.
        loadSettings(SETTINGS_LOAD_FULL);
        c.check();
    }
}

TEST_F(SettingsTest, OnlyUnsetDeviceOptionsAreLoaded) {
    writeKey("\"hwispoppy\"=dword:00000002\n\"savevol\"=dword:00000010\n\"hwholdcnt\"=dword:00000010\n"
             "\"noicon\"=dword:00000002\n");
    // All four fields start nonzero and differ from the valid values stored above (2, 16, 16 and
    // 2), so a load that overwrote one would show.
    player.audioQuirks = 1;  // start-up found a device with quirks
    player.volume = 30;
    player.holdCount = 12;
    player.panelOptions = 8;
    loadSettings(SETTINGS_LOAD_FULL);
    EXPECT_EQ(player.audioQuirks, 1);
    EXPECT_EQ(player.volume, 30u);
    EXPECT_EQ(player.holdCount, 12u);
    EXPECT_EQ(player.panelOptions, 8);
}

TEST_F(SettingsTest, DefaultsOnlyModeReadsNothing) {
    // Both values are ones a full load accepts, so finding the defaults afterwards proves that the
    // key was not read.
    writeKey("\"play\"=dword:00000004\n\"EQselect\"=dword:00000003\n");
    const unsigned beeps = platform::messageBeepCount();
    EXPECT_EQ(loadSettings(SETTINGS_LOAD_DEFAULTS), 0u);
    EXPECT_EQ(platform::messageBeepCount(), beeps);
    EXPECT_EQ(settings.playMode, 0u);
    EXPECT_EQ(equalizer.eqPreset, 1u);
    EXPECT_EQ(player.volume, 0u);  // no normalisation either
    // The defaults put -1 here, while a full load that finds no stored value ends with 0.
    EXPECT_EQ(player.audioQuirks, -1);
    EXPECT_EQ(slot(12), u"*.mp3");
}

TEST_F(SettingsTest, GreyscaleDisplayStartsDarkOnLightUntilSettingsWereStored) {
    // Has to come after freshStart(), which replaces the whole of settings; SetUp() has already
    // called it once.
    settings.colourDisplay = 0;
    loadSettings(SETTINGS_LOAD_FULL);
    EXPECT_EQ(settings.schemeTextColour, 0x404040);
    EXPECT_EQ(settings.schemeBackColour, 0xF0F0F0);

    freshStart();
    settings.colourDisplay = 0;
    // No colours are stored, only "z": the key's presence alone is enough to bring back the
    // light-on-dark scheme.
    writeKey("\"z\"=dword:00000008\n");
    loadSettings(SETTINGS_LOAD_FULL);
    EXPECT_EQ(settings.schemeTextColour, 0xF0F0F0);
    EXPECT_EQ(settings.schemeBackColour, 0x000060);
}

}  // namespace
