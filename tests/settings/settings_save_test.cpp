/*
 * Round trips of the settings through a registry hive: a test loads them, changes the settings,
 * player and equalizer globals, saves, and then checks either the hive's text or what a second
 * load brings back after freshStart(). The state under test is global, so expected values are kept
 * in locals. Besides the plain round trip, the tests cover values at the limits, the order of
 * entries in the file, and a save that cannot be written.
 */
#include <vector>

#include "eq/eq_presets.h"
#include "platform/kernel/beep.h"
#include "settings_fixture.h"

namespace {

// Every setting the store keeps, away from its default.
void changeEverything() {
    settings.noLogFile = 1;
    player.panelOptions = 0x10000;
    settings.artistMarks = 0x003E003C;  // "<" and ">"
    player.volume = 21;
    settings.channelGainPositions[2][0] = 1;
    settings.channelGainPositions[6][1] = 9;
    equalizer.eqPresetPositions[3][EQ_GAIN_OFFSET + 2] = 1;
    equalizer.eqPresetPositions[6][EQ_Q_OFFSET + 4] = 4;
    equalizer.eqQ10Table[1] = 12;
    // Column 4 is what band 2 reads at frequency position 5, as positions count from 1; the
    // eqReadBand(2) check relies on this pairing.
    equalizer.eqCentreTable[2][4] = 900;
    equalizer.eqPreset = 3;
    settings.eqFocusPositions[3] = 14;
    std::u16string_view mask = u"\\Storage Card\\*.mp3";
    // std::copy brings no terminator along, so the zero is set by hand; without it the slot would
    // read on into its earlier content.
    std::copy(mask.begin(), mask.end(), settings.pathSlots[12]);
    settings.pathSlots[12][mask.size()] = 0;
    std::u16string_view list = u"\\pl\\party.txt";
    std::copy(list.begin(), list.end(), settings.pathSlots[0]);
    settings.pathSlots[0][list.size()] = 0;
    settings.playMode = 4;
    settings.sortKey = 2;
    player.audioQuirks = 2;
    player.holdCount = 16;
}

TEST_F(SettingsTest, SavedHiveReadsBackIdentically) {
    loadSettings(SETTINGS_LOAD_FULL);
    changeEverything();
    // Taken before the save, so that a value the save itself altered would show up as a difference
    // too.
    const SettingsState saved = settings;
    uint8_t savedPositions[7][16];
    std::memcpy(savedPositions, equalizer.eqPresetPositions, sizeof savedPositions);
    uint8_t savedQ10[8];
    std::memcpy(savedQ10, equalizer.eqQ10Table, 8);
    uint32_t savedCentres[5][9];
    std::memcpy(savedCentres, equalizer.eqCentreTable, sizeof savedCentres);

    EXPECT_EQ(saveSettings(), 0u);

    freshStart();
    EXPECT_EQ(loadSettings(SETTINGS_LOAD_FULL), 0u);
    EXPECT_EQ(settings.settingsVersion, 8u);
    EXPECT_EQ(player.panelOptions, 0x10000);
    EXPECT_EQ(player.volume, 21u);
    EXPECT_EQ(player.audioQuirks, 2);
    EXPECT_EQ(player.holdCount, 16u);
    EXPECT_EQ(equalizer.eqPreset, 3u);
    EXPECT_EQ(settings.playMode, 4u);
    EXPECT_EQ(std::memcmp(equalizer.eqPresetPositions, savedPositions, sizeof savedPositions), 0);
    EXPECT_EQ(std::memcmp(equalizer.eqQ10Table, savedQ10, 8), 0);
    EXPECT_EQ(std::memcmp(equalizer.eqCentreTable, savedCentres, sizeof savedCentres), 0);
    EXPECT_EQ(std::memcmp(settings.channelGainPositions, saved.channelGainPositions, 14), 0);
    EXPECT_EQ(std::memcmp(settings.eqFocusPositions, saved.eqFocusPositions, 7), 0);
    EXPECT_EQ(std::u16string(settings.pathSlots[12]), u"\\Storage Card\\*.mp3");
    EXPECT_EQ(std::u16string(settings.pathSlots[0]), u"\\pl\\party.txt");
    EXPECT_EQ(settings.noLogFile, 1u);
    EXPECT_EQ(settings.artistMarks, 0x003E003Cu);
    EXPECT_EQ(settings.sortKey, 2u);
    EXPECT_EQ(eqReadBand(2).centre, 900u);  // preset 3, band 2 sits at frequency position 5

    // A second save of what was loaded writes the same file.
    const std::string first = hiveText();
    EXPECT_EQ(saveSettings(), 0u);
    EXPECT_EQ(hiveText(), first);
}

// What the user left at the edges of what the panel accepts comes back after a restart:
// a muted volume bar as the quietest volume (never the loud default), masks as long as
// the mask box takes.
TEST_F(SettingsTest, QuietestVolumeAndLongestMasksSurviveARestart) {
    loadSettings(SETTINGS_LOAD_FULL);
    player.volume = 0;
    // The fixed parts take 14 and 6 characters, so a filler of PATH_SLOT_CHARS - 20 brings the
    // mask exactly to the limit. The terminator then lands at index PATH_SLOT_CHARS, so a slot has
    // to hold one element more.
    const std::u16string mask = u"\\Storage Card\\" + std::u16string(PATH_SLOT_CHARS - 20, u'm') + u"\\*.mp3";
    ASSERT_EQ(mask.size(), size_t{PATH_SLOT_CHARS});
    *std::copy(mask.begin(), mask.end(), settings.pathSlots[12]) = 0;
    const std::u16string list(PATH_SLOT_CHARS, u'p');
    *std::copy(list.begin(), list.end(), settings.pathSlots[0]) = 0;
    ASSERT_EQ(saveSettings(), 0u);

    freshStart();
    EXPECT_EQ(loadSettings(SETTINGS_LOAD_FULL), 0u);
    EXPECT_EQ(player.volume, 1u);
    EXPECT_EQ(std::u16string(settings.pathSlots[12]), mask);
    EXPECT_EQ(std::u16string(settings.pathSlots[0]), list);
}

TEST_F(SettingsTest, SaveWritesInOrderWithVersionEightAndNeverSortOrderThree) {
    loadSettings(SETTINGS_LOAD_FULL);
    // Sort order 3 is not kept: the save turns it into 0 in the live settings as well as in the
    // lvso entry.
    settings.sortKey = 3;
    player.panelOptions = -1;
    // The low half, 0x005B, is "[" and is kept; for the high half, 0xFFFF, the save writes 0x005D,
    // "]", which gives 005d005b.
    settings.artistMarks = 0xFFFF005B;
    ASSERT_EQ(saveSettings(), 0u);
    EXPECT_EQ(settings.sortKey, 0u);

    const std::string text = hiveText();
    EXPECT_NE(text.find("\"lvso\"=dword:00000000\n"), std::string::npos);
    EXPECT_NE(text.find("\"z\"=dword:00000008\n"), std::string::npos);
    EXPECT_NE(text.find("\"noicon\"=dword:00000000\n"), std::string::npos);
    EXPECT_NE(text.find("\"artmarks\"=dword:005d005b\n"), std::string::npos);
    EXPECT_NE(text.find("\"gain2\"=hex:05,05,05,05,05,05,05,05,05,05,05,05,05,05\n"), std::string::npos);
    EXPECT_NE(text.find("\"EQactive\"=hex:0a,0a,0a,0a,0a,0a,0a\n"), std::string::npos);
    EXPECT_NE(text.find("\"fmask\"=\"*.mp3\"\n"), std::string::npos);

    const char* order[] = {"noZuxtxt", "noicon", "artmarks", "savevol", "gain2", "EQ3", "EQ3_Q10", "EQ3_CF",
                           "EQselect", "EQactive", "fmask", "plfile", "play", "lvso", "hwispoppy", "hwholdcnt", "z"};
    size_t at = 0;
    // Each search starts at the previous hit, so an entry standing earlier in the file is not
    // found and fails the test. The closing quote and equals sign keep EQ3 from matching EQ3_Q10.
    for (const char* name : order) {
        std::string entry = "\"";
        entry += name;
        entry += "\"=";
        size_t found = text.find(entry, at);
        ASSERT_NE(found, std::string::npos) << name;
        at = found;
    }
}

TEST_F(SettingsTest, SaveThatCannotReachTheDiskReportsTheError) {
    loadSettings(SETTINGS_LOAD_FULL);
    // A path below a plain file cannot be created whatever rights the test runs with. The redirect
    // follows the load, so only the save meets it.
    std::ofstream(folder / "blocked") << "a file, not a folder";
    const std::filesystem::path inside = folder / "blocked" / "registry.reg";
    platform::setRegistryFile(HKEY_CURRENT_USER, inside.c_str());
    EXPECT_NE(saveSettings(), 0u);
}

}  // namespace
