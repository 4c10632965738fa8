// Saving the play list under a typed name, against a real play-list folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/player_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "library/save_play_list.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/message_box.h"
#include "settings/settings_state.h"
#include "tests/ui/file_page_fixture.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

std::string utf8(const std::u16string& s) { return platform::toUtf8(s); }

// Every file below the device's root, as paths relative to it.
std::vector<std::string> filesIn(const fs::path& root) {
    // Returns the paths with forward slashes on any host, sorted, so that two snapshots of the
    // same tree compare equal with ==.
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory iteration has no fixed order; without the sort an unchanged tree could compare as
    // different.
    std::sort(out.begin(), out.end());
    return out;
}

// Each test starts with three rows built from the Music folder and with OK as the answer to any
// message box the save may raise.
class SaveTest : public FilePageTest {
protected:
    // The base fixture comes first, as the rows are built from what it sets up. Clearing the
    // recorded boxes lets a test count only its own.
    void SetUp() override {
        FilePageTest::SetUp();
        buildFrom("Music", {"a.mp3", "b.mp3", "c.mp3"});
        platform::setMessageBoxAnswer(IDOK);
        platform::clearShownMessageBoxes();
    }
    // The preset answer is set through a free function, not held by the fixture, so it would carry
    // over into later tests if it were not put back to 0.
    void TearDown() override {
        platform::setMessageBoxAnswer(0);
        FilePageTest::TearDown();
    }

    // The buffer is both input and output: the typed name goes in, and savePlayList may replace it
    // with the full device path, which "after" receives. The terminator comes from the zeroed
    // array, so the typed text must be shorter than saveNameChars.
    uint32_t save(const std::u16string& typed, std::u16string* after = nullptr) {
        WCHAR name[saveNameChars] = {};
        std::copy(typed.begin(), typed.end(), name);
        uint32_t result = savePlayList(name);
        if (after) *after = name;
        return result;
    }
};

// The longest case adds up as 24 characters of "\Program Files\Orvix\pl\", 227 of name and 4 of
// ".txt", which makes 255.
TEST_F(SaveTest, TheNameRulesPickTheFileUnderThePlayListFolder) {
    struct Case {
        std::u16string typed;
        std::string saved;  // below "Program Files/Orvix/pl"
    } cases[] = {
        {u"mine", "mine.txt"},
        {u"mine.", "mine.txt"},
        {u"mine.txt  \t", "mine.txt"},
        {u"rock.m3u", "rock.m3u"},
        {u"rock.PLS", "rock.PLS"},
        {u"  ", "noname.txt"},
        {u"C:drive", "drive.txt"},
        {u"sub\\inner\\name", "name.txt"},  // only the last part of a name outside "pl"
        {u"\\Storage Card\\pl\\rock\\best", "rock/best.txt"},  // below a "pl" folder: the sub-folder is made
        {u"/PL/loud.m3u", "loud.m3u"},
        {u"\\Program Files\\Orvix\\pl\\again.txt", "again.txt"},
        {u"\\My Documents\\mine", "mine.txt"},  // a folder part outside "pl" is dropped
        {u"\\Windows\\other.txt", "other.txt"},
        {u"C:\\drive.m3u", "drive.m3u"},
        {u"/rooted", "rooted.txt"},
        {u"..\\up", "up.txt"},  // only the last part is kept: it cannot climb
        {std::u16string(227, u'x'), std::string(227, 'x') + ".txt"},  // a target of 255 characters, the longest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.typed));
        // Row -1 stands for all rows. A finished save leaves none checked, so without this the
        // second name would find nothing to save.
        setRowImage(-1, checkedImage);
        std::u16string after;
        ASSERT_EQ(save(c.typed, &after), saveDone);
        std::string relative = "Program Files/Orvix/pl/" + c.saved;
        EXPECT_TRUE(fs::exists(device->host(relative))) << relative;
        std::string devicePath = "\\Program Files\\Orvix\\pl\\" + c.saved;
        // The table writes sub-folders with "/" to suit the host path; the device path needs
        // backslashes, so "rock/best.txt" is expected back as "\Program
        // Files\Orvix\pl\rock\best.txt".
        std::replace(devicePath.begin(), devicePath.end(), '/', '\\');
        EXPECT_EQ(utf8(after), devicePath);
        EXPECT_EQ(listModel.checkedCount, 0u);
    }
}

TEST_F(SaveTest, NamesThatAreEmptyTheEmptyListOrLeaveThePlayListFolderAreRefused) {
    // Taken over the whole root and not just the play-list folder, so that a name that climbs out
    // and writes elsewhere on the device is noticed too.
    std::vector<std::string> before = filesIn(device->root());
    const std::u16string refused[] = {
        u"zz_empty.txt", u"ZZ_Empty.TXT", u"\\pl\\", u"folder\\", u"C:",
        u"\\pl\\..\\..\\evil.txt",  // climbs out from below "pl"
        u"\\pl\\..\\evil",
        u"/pl/rock/../../evil.m3u",
    };
    for (const std::u16string& typed : refused) {
        SCOPED_TRACE(utf8(typed));
        std::u16string after;
        EXPECT_EQ(save(typed, &after), saveRefused);
        EXPECT_EQ(after, typed);  // the name stays as typed
        // A refusal leaves the three rows checked, which is why this loop, unlike the one above,
        // need not check them again.
        EXPECT_EQ(listModel.checkedCount, 3u);
    }
    EXPECT_EQ(filesIn(device->root()), before);
    // These refusals are silent; the too-long path in the next test is refused with a message.
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(SaveTest, ATooLongPathNoRowsOrPlaybackSaveNothing) {
    std::u16string after;
    // One character more than the longest name that saves: 24 + 228 + 4 = 256.
    EXPECT_EQ(save(std::u16string(228, u'x'), &after), saveRefused);  // a target of 256 characters
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The path is too long");
    EXPECT_EQ(boxes[0].caption, u"Orvix: SAVELST stopped");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));

    // This comes before the rows are unchecked below, so playback is what keeps the list from
    // being written.
    player.playing = 1;
    EXPECT_EQ(save(u"busy", &after), saveNothing);
    EXPECT_EQ(player.playing, 0u);  // stopped, and nothing written
    // Unlike the refused names above, a name that passes the rules is replaced by its full path
    // even though no file results.
    EXPECT_EQ(utf8(after), "\\Program Files\\Orvix\\pl\\busy.txt");
    EXPECT_FALSE(fs::exists(playListHost("busy.txt")));

    setRowImage(-1, uncheckedImage);
    EXPECT_EQ(save(u"none", &after), saveNothing);
    EXPECT_EQ(utf8(after), "\\Program Files\\Orvix\\pl\\none.txt");
    EXPECT_FALSE(fs::exists(playListHost("none.txt")));
}

// A list saved again under its name replaces the old one whole; a save the card cannot hold
// leaves the old one as it was, and nothing half-written beside it.
TEST_F(SaveTest, ASaveReplacesTheOldListOnlyOnceItIsWhole) {
    setRowImage(-1, checkedImage);
    ASSERT_EQ(save(u"keep"), saveDone);
    const auto readList = [&] {
        std::vector<uint8_t> bytes = orvix::testing::TempDevice::read(playListHost("keep.txt"));
        std::string text;  // the low bytes of the UTF-16 units: the paths here are ASCII
        for (size_t i = 0; i < bytes.size(); i += 2) text.push_back(static_cast<char>(bytes[i]));
        return text;
    };
    const std::string first = readList();

    buildFrom("Other", {"x.mp3", "y.mp3"});
    setRowImage(-1, checkedImage);
    const std::vector<std::string> saved = filesIn(device->root());
    platform::fault::failCalls(platform::fault::Point::write, ERROR_DISK_FULL, 1000);
    EXPECT_EQ(save(u"keep"), saveRefused);
    platform::fault::clearAll();
    EXPECT_EQ(readList(), first);
    EXPECT_EQ(filesIn(device->root()), saved);
    EXPECT_EQ(listModel.checkedCount, 2u);  // the rows stay checked

    ASSERT_EQ(save(u"keep"), saveDone);
    EXPECT_NE(readList().find("x.mp3"), std::string::npos);
    EXPECT_EQ(readList().find("a.mp3"), std::string::npos);
    EXPECT_EQ(filesIn(device->root()), saved);
}

}  // namespace
}  // namespace ui_test
