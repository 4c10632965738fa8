/*
 * Drops host paths into the play list, sends the mute request and builds window titles, on a
 * device that has a second host folder mounted as its storage card. The fixture extends the play
 * list's own, so a drop can be judged by the rows it leaves. Drop tests call pump after adding and
 * only then read the list.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop_link/desktop_link.h"
#include "desktop_link/dropped_files.h"
#include "desktop_link/now_playing.h"
#include "engine/player_state.h"
#include "platform/host/common/desktop_requests.h"
#include "platform/kernel/device_fs.h"
#include "settings/settings_state.h"
#include "tests/ui/play_list_fixture.h"
#include "ui/equalizer/equalizer_page.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

class DesktopLink : public PlayListTest {
protected:
    void SetUp() override {
        // No test reaches the desktop's own session bus.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvix-test-bus", 1);
        PlayListTest::SetUp();
        // The card lies beside the device root and its name begins with the root's whole path, so
        // a comparison of bare string prefixes would take it for a folder of the device.
        card = device->root().string() + "-card";
        fs::create_directories(card / "Albums");
        for (const char* name : {"Albums/x.mp3", "Albums/y.mp3", "Albums/notes.txt"}) std::ofstream(card / name) << "data";
        ASSERT_EQ(platform::mountCard("Storage Card=" + card.string()), 0u);
    }
    void TearDown() override {
        stopDesktopLink();
        PlayListTest::TearDown();
        fs::remove_all(card);
    }
    fs::path card;
};

TEST_F(DesktopLink, DroppedFilesAndFoldersAreAddedAsAddWouldAddTheirMasks) {
    buildFrom("Music", {"a.mp3"});
    device->write("Other/z.mp3", "data");
    const std::u16string maskBefore = settings.pathSlots[12];
    // Two of the four paths lie on the device or its card. The last one only shares the beginning
    // of the card's name and must be refused like the one from elsewhere. The result counts
    // accepted paths, not files: the folder is one path but brings two rows, as notes.txt does not
    // fit the mask.
    size_t taken = addDroppedPaths({(card / "Albums").string(), device->root().string() + "/Other/z.mp3",
                                    "/nonexistent/elsewhere.mp3", card.string() + "-neighbour/q.mp3"});
    pump();
    EXPECT_EQ(taken, 2u);
    EXPECT_EQ(column(1), (std::vector<std::u16string>{u"a.mp3", u"x.mp3", u"y.mp3", u"z.mp3"}));
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::u16string(settings.pathSlots[12]), maskBefore) << "the current mask stays";
}

TEST_F(DesktopLink, ADropIntoAnEmptyListMakesTheList) {
    buildFrom("Empty", {});
    ASSERT_EQ(rowCount(), 0);
    EXPECT_EQ(addDroppedPaths({(card / "Albums" / "y.mp3").string()}), 1u);
    pump();
    EXPECT_EQ(column(1), (std::vector<std::u16string>{u"y.mp3"}));
}

TEST_F(DesktopLink, DroppedMasksAreDevicePaths) {
    // A folder becomes a mask for its mp3 files and a file keeps its name. The card appears under
    // its mount name, the device root as a bare backslash, and a path outside both gives an empty
    // string.
    EXPECT_EQ(dropMask((card / "Albums").string()), u"\\Storage Card\\Albums\\*.mp3");
    EXPECT_EQ(dropMask(card.string()), u"\\Storage Card\\*.mp3");
    EXPECT_EQ(dropMask((card / "Albums" / "x.mp3").string()), u"\\Storage Card\\Albums\\x.mp3");
    EXPECT_EQ(dropMask(device->root().string()), u"\\*.mp3");
    EXPECT_EQ(dropMask("/nonexistent/elsewhere.mp3"), u"");
}

TEST_F(DesktopLink, TheMuteKeyGoesToVolumeZeroAndBack) {
    applyVolumePosition(20);
    ASSERT_EQ(player.volume, 43u);
    // Muting must remember the volume it replaced: 43 goes to 0, back to 43 and to 0 again. Each
    // request is followed by a tick, which carries it out.
    for (uint32_t expected : {0u, 43u, 0u}) {
        platform::requestDesktop(platform::DesktopRequest::Mute);
        desktopTick();
        EXPECT_EQ(player.volume, expected);
    }
}

TEST_F(DesktopLink, TheWindowTitleNamesTheTrackOnlyWhileOneIsPlayedOrPaused) {
    NowPlaying now;
    EXPECT_EQ(windowTitleFor(now), u"");
    now.status = PlaybackStatus::Playing;
    now.entry = 2;
    now.title = u"Small Rain";
    EXPECT_EQ(windowTitleFor(now), u"Small Rain - Orvix");
    now.status = PlaybackStatus::Paused;
    now.title.clear();
    EXPECT_EQ(windowTitleFor(now), u"noname - Orvix");
    // Without a current entry the title is empty, even though the status still says paused.
    now.entry = -1;
    EXPECT_EQ(windowTitleFor(now), u"");
}

}  // namespace
}  // namespace ui_test
