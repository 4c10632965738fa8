/*
 * Checks how the program folder is taken from the module path, how the play-list folder and its
 * starter file are made below it, and which path slot belongs to the current source. The fixture
 * names the program folder through setProgramFolder, and ensurePlayListFolder then works below it.
 * The fixture does not make that folder on the device, so a test that needs it makes it first.
 */
#include "engine/player_state.h"
#include "library/playlist_folder.h"
#include "library_fixture.h"
#include "platform/kernel/time.h"

namespace {

class PlayListFolder : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        platform::setTimeScale(100);  // creating the file waits 100 ms
        setProgramFolder(u"\\Program Files\\Orvix\\Orvix.exe");
    }
    void TearDown() override {
        platform::setTimeScale(1);
        LibraryTest::TearDown();
    }
    std::string emptyListFile() const {
        std::vector<uint8_t> b = orvix::testing::TempDevice::read(device.host("Program Files/Orvix/pl/zzztools/zz_empty.txt"));
        return {b.begin(), b.end()};
    }
};

TEST_F(PlayListFolder, MakesTheFoldersAndTheEmptyListFileOnce) {
    device.folder("Program Files/Orvix");
    ASSERT_EQ(ensurePlayListFolder(), 0u);
    EXPECT_EQ(emptyListFile(),
              "#load this to empty the listview (assumes no such files exist)\r\n\\nomatch\\this\\thing\\no?go.mp3\r\n");

    // Later starts leave the folders and the file as they are.
    device.write("Program Files/Orvix/pl/zzztools/zz_empty.txt", "edited");
    EXPECT_EQ(ensurePlayListFolder(), 0u);
    EXPECT_EQ(emptyListFile(), "edited");
}

TEST_F(PlayListFolder, AMissingProgramFolderIsReported) {
    // SetUp named the program folder but nothing made it on the device, so the call has to fail
    // without creating the missing parents.
    EXPECT_EQ(ensurePlayListFolder(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(device.host("Program Files")));
}

TEST_F(PlayListFolder, TheProgramFolderIsThePathUpToItsLastSeparator) {
    struct Case {
        std::u16string module;
        const char16_t* folder;
        uint32_t status;
    };
    // A module path without a separator falls back to the root. The last folder would take 1 + 259
    // + 1 = 261 characters, so it is refused with an error and the root is stored instead.
    const Case cases[] = {
        {u"\\Program Files\\Orvix\\Orvix.exe", u"\\Program Files\\Orvix\\", 0},
        {u"/apps/orvix.exe", u"/apps/", 0},
        {u"\\Windows\\", u"\\Windows\\", 0},
        {u"Orvix.exe", u"\\", 0},
        {u"\\" + std::u16string(259, u'f') + u"\\x.exe", u"\\", ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setProgramFolder(c.module.c_str()), c.status);
        EXPECT_EQ(std::u16string(library.programFolder), c.folder);
    }
}

TEST_F(PlayListFolder, ThePathSlotOfTheCurrentSource) {
    struct Case {
        uint32_t browseFiles, sourceIndex;
        int slot;
    };
    // The expected slot is 12 * browseFiles + 2 * sourceIndex, so 1 and 1 give 14.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 2}, Case{1, 0, 12}, Case{1, 1, 14}}) {
        settings.browseFiles = c.browseFiles;
        player.sourceIndex = c.sourceIndex;
        EXPECT_EQ(currentPathSlot(), settings.pathSlots[c.slot]);
    }
    player.sourceIndex = 0;
}

}  // namespace
