/*
 * Builds the play list from small files on a temporary device and checks how its rows, numbers and
 * sorting behave and which entry the chooser answers. A test sets a mask or settings, builds or
 * appends, changes check boxes, and reads the list view back. Row, entry index and play-order
 * number are separate things: sorting moves rows, unchecking changes numbers, and rowEntryIndex
 * leads from a row to its entry. The sort key has to be set before the build that should use it.
 * The tests work on shared globals such as settings, player, listModel and library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/choose_entry.h"
#include "library/compare_entries.h"
#include "library/library_state.h"
#include "library/list_rows.h"
#include "library/list_view.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/device_fs.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "tests/ui/play_list_fixture.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

// Already in name order, so after a build row 0 holds number 1 and row 4 holds number 5.
const std::vector<std::string> fiveSongs = {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"};

TEST_F(PlayListTest, ABuildShowsEveryFileCheckedNumberedNamedAndSized) {
    buildFrom("Music", {"Small Rain.mp3", "ab.mp3", "Harbour Bells.mp3"});
    // The order ignores case: by plain character codes "Harbour" would come before "ab".
    EXPECT_EQ(column(1), (std::vector<std::u16string>{u"ab.mp3", u"Harbour Bells.mp3", u"Small Rain.mp3"}));
    EXPECT_EQ(column(0), (std::vector<std::u16string>{u" 1", u" 2", u" 3"}));
    // Files of a few bytes read 0.1, not 0.0.
    EXPECT_EQ(column(2), std::vector<std::u16string>(3, u" 0.1 "));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(stateImage(row), 2u) << row;
        EXPECT_EQ(rowEntry(row)->playOrder, row + 1) << row;
    }
    EXPECT_EQ(listModel.checkedCount, 3u);
    EXPECT_EQ(player.listCount, 3u);
    EXPECT_TRUE(IsWindowVisible(listModel.listView));
    EXPECT_EQ(GetDlgCtrlID(listModel.listView), listViewId);
}

TEST_F(PlayListTest, TheDefaultMaskFindsTheFilesOfAStorageCard) {
    // The card's folder stands beside the device's root, not inside it, so the test has to remove
    // it itself at the end.
    std::filesystem::path card = device->root().string() + "-card";
    std::filesystem::create_directories(card / "Albums");
    for (const char* name : {"one.mp3", "Albums/two.mp3"}) std::ofstream(card / name) << "data";
    ASSERT_EQ(platform::mountCard("Storage Card=" + card.string()), 0u);
    // A mask without a folder also reaches into subfolders: two.mp3 lies in Albums.
    setMask(u"*.mp3");
    ASSERT_EQ(buildPlayList(), 0u);
    EXPECT_EQ(column(1), (std::vector<std::u16string>{u"one.mp3", u"two.mp3"}));
    // For files on a card the size ends in "x", where files on the device have a space.
    EXPECT_EQ(column(2), (std::vector<std::u16string>{u" 0.1x", u" 0.1x"}));
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2}));
    std::filesystem::remove_all(card);
}

TEST_F(PlayListTest, UncheckingARowMovesTheHigherNumbersDown) {
    struct Case {
        int row;
        std::vector<uint32_t> numbers;
    };
    const Case cases[] = {
        {1, {1, 0, 2, 3, 4}},
        {2, {1, 2, 0, 3, 4}},
        {4, {1, 2, 3, 4, 0}},
        {0, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each case builds the list anew, since the one before left its row with number 5.
        buildFrom("Music", fiveSongs);
        // The list view reports the change to the panel, whose notifications renumber.
        setRowImage(c.row, uncheckedImage);
        // Take row 1: it gives up number 2, and 3, 4 and 5 become 2, 3 and 4. Numbers below the
        // freed one stay.
        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_EQ(column(0)[static_cast<size_t>(c.row)], u" ");
        EXPECT_EQ(listModel.checkedCount, 4u);
        for (int row = 0; row < 5; ++row) {
            uint32_t n = c.numbers[static_cast<size_t>(row)];
            // The entry itself stores playOrderUnchecked for an unchecked row; numbers() reports
            // that as 0.
            EXPECT_EQ(rowEntry(row)->playOrder, n ? n : playOrderUnchecked) << row;
        }
        // Checked again, the row comes last.
        setRowImage(c.row, checkedImage);
        EXPECT_EQ(numbers()[static_cast<size_t>(c.row)], 5u);
        EXPECT_EQ(listModel.checkedCount, 5u);
    }
}

TEST_F(PlayListTest, AnAppendNumbersTheNewRowsAfterTheExistingOnes) {
    buildFrom("Music", fiveSongs);
    for (const char* name : {"x.mp3", "y.mp3", "z.mp3"}) device->write(std::string("More/") + name, "data");
    setMask(u"\\More\\*.mp3");
    EXPECT_EQ(appendPlayList(), 0u);
    // Five rows were checked before, so the three new ones get 6, 7 and 8.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(column(1).back(), u"z.mp3");
    EXPECT_EQ(listModel.checkedCount, 8u);
    EXPECT_EQ(player.listCount, 8u);
    EXPECT_EQ(library.shuffleCount, 8u);
    // The file page shows the list again when it closes.
    EXPECT_FALSE(IsWindowVisible(listModel.listView));
}

TEST_F(PlayListTest, AfterABuildThatFoundNoFileAnAppendNumbersFromOne) {
    buildFrom("Music", fiveSongs);
    // With browseFiles at 0 the build reads the path in slot 0 instead of searching by the mask.
    // That file does not exist, hence the result 2, the Win32 code for file not found.
    settings.browseFiles = 0;
    *std::copy_n(u"\\gone.txt", 10, settings.pathSlots[0]) = 0;
    EXPECT_EQ(buildPlayList(), 2u);
    EXPECT_EQ(rowCount(), 0);
    // The failed build has still emptied the list and its count. If the old 5 had stayed, the
    // append below would number from 6.
    EXPECT_EQ(listModel.checkedCount, 0u);

    settings.browseFiles = 1;
    device->write("More/x.mp3", "data");
    device->write("More/y.mp3", "data");
    setMask(u"\\More\\*.mp3");
    EXPECT_EQ(appendPlayList(), 0u);
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2}));
}

// Scanned in this order: "Beta [Abe]", "Charlie", "Delta", "[Zed] Alpha" (B < C < D < "[").
const std::vector<std::string> sortSongs = {"Beta [Abe].mp3", "Charlie.mp3", "Delta.mp3", "[Zed] Alpha.mp3"};

TEST_F(PlayListTest, ABuildSortsByTitleOrArtistAndNumbersFromTheTop) {
    struct Case {
        uint32_t sortKey;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {sortByShuffle, {u"Beta [Abe].mp3", u"Charlie.mp3", u"Delta.mp3", u"[Zed] Alpha.mp3"}},
        // An artist in front: the title is what follows the marks.
        {sortByTitle, {u"[Zed] Alpha.mp3", u"Beta [Abe].mp3", u"Charlie.mp3", u"Delta.mp3"}},
        // Names without an artist after all with one.
        {sortByArtist, {u"Beta [Abe].mp3", u"[Zed] Alpha.mp3", u"Charlie.mp3", u"Delta.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortKey);
        // Set before the build, because the build sorts first and numbers the sorted rows from the
        // top. That is why the numbers are 1 to 4 under every key.
        settings.sortKey = c.sortKey;
        buildFrom("Music", sortSongs);
        EXPECT_EQ(column(1), c.names);
        EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4}));
    }
}

TEST_F(PlayListTest, SortingBySizeAndByPlayOrder) {
    buildFrom("Music", sortSongs);
    device->write("Music/Beta [Abe].mp3", std::vector<uint8_t>(2 * 1048576));
    device->write("Music/Delta.mp3", std::vector<uint8_t>(1048576));
    ASSERT_EQ(buildPlayList(), 0u);  // again, for the sizes
    const std::vector<std::u16string> byTitle = {u"[Zed] Alpha.mp3", u"Beta [Abe].mp3", u"Charlie.mp3", u"Delta.mp3"};

    // Equal sizes fall back to the title order.
    sortListView(sortBySize);
    // Charlie and [Zed] Alpha are the same size, so their titles decide, and Alpha comes before
    // Charlie.
    EXPECT_EQ(column(1),
              (std::vector<std::u16string>{u"[Zed] Alpha.mp3", u"Charlie.mp3", u"Delta.mp3", u"Beta [Abe].mp3"}));
    // 1048576 bytes read as 1.1 and twice that as 2.1.
    EXPECT_EQ(column(2), (std::vector<std::u16string>{u" 0.1 ", u" 0.1 ", u" 1.1 ", u" 2.1 "}));
    // The play order brings back the order of the numbers; the rows kept theirs.
    sortListView(sortByTitle);
    ASSERT_EQ(column(1), byTitle);
    sortListView(sortByPlayOrder);
    EXPECT_EQ(column(1),
              (std::vector<std::u16string>{u"Beta [Abe].mp3", u"Charlie.mp3", u"Delta.mp3", u"[Zed] Alpha.mp3"}));
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4}));
    // With no row checked every row is alike by play order: nothing moves.
    sortListView(sortByTitle);
    // Row -1 stands for all rows at once.
    setRowImage(-1, uncheckedImage);
    sortListView(sortByPlayOrder);
    EXPECT_EQ(column(1), byTitle);
}

// Calls the chooser directly and checks after every answer that the player's current entry and
// current row agree with it. Rows and entry indexes differ once the list is sorted, so the row is
// translated before comparing.
class Chooser : public PlayListTest {
protected:
    // The names the chooser answers for these directions, "(none)" for -1.
    std::vector<std::u16string> choose(const std::vector<int32_t>& directions) {
        std::vector<std::u16string> out;
        for (int32_t d : directions) {
            int32_t entry = chooseNextEntry(d);
            out.push_back(nameOf(entry));
            EXPECT_EQ(player.currentEntry, entry);
            if (entry >= 0) {
                EXPECT_EQ(rowEntryIndex(player.currentRow), entry);
            } else {
                EXPECT_EQ(player.currentRow, -1);
            }
        }
        return out;
    }
};

TEST_F(Chooser, SequenceModeUnchecksEachRowWhenMovingOnAndThenEnds) {
    settings.sortKey = sortByTitle;  // the rows stand in another order than the scan's
    buildFrom("Music", {"c.mp3", "b.mp3", "a.mp3"});
    // Unchecking and checking again sends a row to the end of the play order, so number order and
    // row order now differ and the test can tell which one the chooser follows.
    setRowImage(0, uncheckedImage);  // a: numbers are b 1, c 2
    setRowImage(0, checkedImage);    // a 3
    EXPECT_EQ(namesByNumber(), (std::vector<std::u16string>{u"b.mp3", u"c.mp3", u"a.mp3"}));

    // The first forward choice has no row to leave, so it takes number 1 and the count below is
    // still 3.
    EXPECT_EQ(choose({1}), std::vector<std::u16string>{u"b.mp3"});
    // Staying returns the same row and unchecks nothing.
    EXPECT_EQ(choose({0}), std::vector<std::u16string>{u"b.mp3"});
    EXPECT_EQ(listModel.checkedCount, 3u);
    // Leaving b unchecks it and moves c from 2 to 1, so c comes next. Leaving c does the same for
    // a, and one checked row remains.
    EXPECT_EQ(choose({1, 1}), (std::vector<std::u16string>{u"c.mp3", u"a.mp3"}));
    EXPECT_EQ(listModel.checkedCount, 1u);
    // Leaving a unchecks the last row. Nothing is left to play, so the answer is -1.
    EXPECT_EQ(choose({1}), std::vector<std::u16string>{u"(none)"});
    EXPECT_EQ(listModel.checkedCount, 0u);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(stateImage(row), 1u) << row;
    EXPECT_EQ(listModel.currentOrder, 0u);
}

TEST_F(Chooser, WrappingModeGoesRoundBothWaysAndKeepsTheRowsChecked) {
    settings.playMode = playModeWrapping;
    buildFrom("Music", {"a.mp3", "b.mp3", "c.mp3"});
    EXPECT_EQ(choose({1, 1, 1, 1}), (std::vector<std::u16string>{u"a.mp3", u"b.mp3", u"c.mp3", u"a.mp3"}));
    // From a, number 1, one step back wraps to c, the next gives b, and direction 0 stays on b.
    EXPECT_EQ(choose({-1, -1, 0}), (std::vector<std::u16string>{u"c.mp3", u"b.mp3", u"b.mp3"}));
    EXPECT_EQ(listModel.checkedCount, 3u);
    // Unchecking the last number under the chooser's position: forward still wraps to the first.
    choose({1});  // c
    // c held number 3 and only 1 and 2 are left, so a step forward has to wrap to a.
    setRowImage(2, uncheckedImage);
    EXPECT_EQ(choose({1}), std::vector<std::u16string>{u"a.mp3"});
}

TEST_F(Chooser, ShuffleModeWalksTheShuffleOrderAndStayingCountsAsForward) {
    settings.playMode = playModeShuffle;
    buildFrom("Music", fiveSongs);
    ASSERT_EQ(library.shuffleCount, 5u);
    std::vector<std::u16string> rows = column(1), expected;
    // The walk begins at slot 1 of the shuffle order, not slot 0, so six steps read slots 1, 2, 3,
    // 4, 0 and 1.
    for (uint32_t step = 1; step <= 6; ++step) expected.push_back(rows[library.shuffleOrder[step % 5]]);
    // Directions 0 and 1 alternate, yet every call moves one slot on.
    EXPECT_EQ(choose({0, 1, 0, 1, 0, 1}), expected);
    // The sixth name repeats the first, so five different names mean that no row is played twice
    // in a round.
    EXPECT_EQ(std::set<std::u16string>(expected.begin(), expected.end()).size(), 5u);
    // Backward retraces the order.
    EXPECT_EQ(choose({-1}), std::vector<std::u16string>{rows[library.shuffleOrder[0]]});
    // Shuffle leaves the check boxes alone, unlike sequence mode.
    EXPECT_EQ(listModel.checkedCount, 5u);
}

TEST_F(Chooser, WithNoRowCheckedEveryModeAnswersNone) {
    for (uint32_t mode : {playModeSequence, playModeWrapping, playModeShuffle}) {
        SCOPED_TRACE(mode);
        settings.playMode = mode;
        buildFrom("Music", fiveSongs);
        setRowImage(-1, uncheckedImage);
        // Not even direction 0 may answer a row that is no longer checked.
        for (int32_t d : {1, 0, -1}) EXPECT_EQ(choose({d}), std::vector<std::u16string>{u"(none)"}) << d;
    }
}

TEST_F(Chooser, AReloadTakesTheNumberOfTheRowThePlayerWasGiven) {
    settings.playMode = playModeWrapping;
    buildFrom("Music", fiveSongs);
    choose({1});  // a, number 1
    // The user picked row 3 ("d", number 4): the next forward choice follows it.
    listModel.reloadOrder = 1;
    player.orderRowValid = 1;
    // Row 3 has number 4, so forward gives number 5, "e". Without the reload the chooser would go
    // on from a to b.
    player.orderRow = 3;
    EXPECT_EQ(choose({1}), std::vector<std::u16string>{u"e.mp3"});
    // One choice uses up both the request and the valid mark, so later choices go on from the new
    // position.
    EXPECT_EQ(listModel.reloadOrder, 0u);
    EXPECT_EQ(player.orderRowValid, 0u);
    // Without a valid row the number starts again.
    listModel.reloadOrder = 1;
    EXPECT_EQ(choose({1}), std::vector<std::u16string>{u"a.mp3"});
}

TEST_F(Chooser, AChosenRowIsShownUnlessTheListIsBeingSaved) {
    buildFrom("Music", fiveSongs);
    settings.playMode = playModeWrapping;
    for (uint32_t saving : {0u, 1u}) {
        listModel.listSaving = saving;
        int32_t entry = chooseNextEntry(1);
        ASSERT_GE(entry, 0);
        MSG shown{};
        // The message is posted and nothing pumps in between, so it is still in the queue. Taking
        // it out keeps the first pass from being counted in the second.
        bool posted = PeekMessageW(&shown, panel(), WM_PLAYERNOTIFY, WM_PLAYERNOTIFY, PM_REMOVE);
        EXPECT_EQ(posted, saving == 0) << saving;
        if (posted) {
            // Code 8 carries the row to show in lParam.
            EXPECT_EQ(shown.wParam, 8u);
            EXPECT_EQ(shown.lParam, player.currentRow);
        }
    }
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A plain function has no captures, so its answer and what it saw are kept in these globals.
DWORD gestureAnswer = 0;
SHRGINFO gestureSeen{};

DWORD recordingGesture(SHRGINFO* info) {
    // Copies the whole structure, since the caller's own may be gone by the time the test looks at
    // it.
    gestureSeen = *info;
    return gestureAnswer;
}

TEST_F(PlayListTest, TapAndHoldOnTheListIsSwallowed) {
    buildFrom("Music", {"a.mp3", "b.mp3"});
    // This needs no undoing: SetUp gives every test a fresh ui.
    ui.shRecognizeGesture = recordingGesture;
    // The middle of row 0's check box, left of its label.
    POINT label{};
    SendMessageW(listModel.listView, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&label));
    // These are client coordinates, which is what ptDown is compared with below. The tap itself
    // needs screen coordinates, hence the converted copy.
    POINT box{label.x - 10, label.y + 4};
    POINT onScreen = box;
    ClientToScreen(listModel.listView, &onScreen);
    struct Case {
        DWORD gesture;
        uint32_t image;
    };
    // The order matters: the swallowed tap leaves the box checked at image 2, and the ordinary tap
    // then turns it to 1.
    for (const Case& c : {Case{GN_CONTEXTMENU, 2}, Case{0, 1}}) {
        gestureAnswer = c.gesture;
        gestureSeen = {};
        platform::headless::tap(onScreen.x, onScreen.y);
        pump();
        EXPECT_EQ(stateImage(0), c.image) << c.gesture;
        // 20 bytes are 4 for the size, 4 for a 32-bit window handle, 8 for the point and 4 for the
        // flags.
        EXPECT_EQ(gestureSeen.cbSize, 20u);
        EXPECT_EQ(gestureSeen.hwndClient, listModel.listView);
        EXPECT_EQ(gestureSeen.ptDown.x, box.x);
        EXPECT_EQ(gestureSeen.ptDown.y, box.y);
        // SHRG_RETURNCMD makes the call return the gesture, and that return value decides whether
        // the tap goes on to the list.
        EXPECT_EQ(gestureSeen.dwFlags, SHRG_RETURNCMD | SHRG_NOANIMATION);
    }
    // Only the second tap went through: row 0 lost its number and row 1 moved up to 1.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace
}  // namespace ui_test
