// What the play list reports to the panel: a tap on a row, the left and right keys, its look.

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/host/headless/headless.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"
#include "tests/ui/panel_hooks.h"
#include "tests/ui/play_list_fixture.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

// The position comes in the list's client coordinates, so it drops when the list scrolls right and
// comes back when the list does. The scrolling test measures sideways movement by it.
int firstLabelX() {
    POINT at{};
    SendMessageW(listModel.listView, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&at));
    return at.x;
}

class ListNotifyTest : public PlayListTest {
protected:
    void SetUp() override {
        PlayListTest::SetUp();
        // Here a forward choice answers -1, so no entry but the tapped one can come up, while
        // stopPlayback and the transport redraw are the panel's real ones.
        installPanelHooks();
        buildFrom("Music", {"a.mp3", "b.mp3", "c.mp3"});
    }
    void tapRow(int row) {
        POINT at = screenPointOfRow(row);
        platform::headless::tap(at.x, at.y);
        pump();
    }
    // A key goes to the window with the focus, so the list takes it first. The pump lets the list
    // and the panel finish before the test looks.
    void key(UINT vk) {
        SetFocus(listModel.listView);
        platform::pressKey(vk);
        pump();
    }
};

TEST_F(ListNotifyTest, ATapOnARowAsksThePlayerForItsEntry) {
    tapRow(1);
    // The request is the entry index plus one, which leaves 0 free to mean no request: entry 0 is
    // asked for as 1.
    EXPECT_EQ(player.requestedEntry, static_cast<uint32_t>(rowEntryIndex(1)) + 1);
    EXPECT_EQ(player.orderRow, 1);
    EXPECT_EQ(listModel.reloadOrder, 1u);  // stopped before: the chooser takes up the row's number
    EXPECT_EQ(player.playing, 1u);

    // While that entry plays, a tap on its row changes nothing; another row takes over.
    player.requestedEntry = 0;
    // Cleared by hand, so a 1 seen later could only come from the taps below. player.playing stays
    // 1 from the first tap.
    listModel.reloadOrder = 0;
    player.currentEntry = rowEntryIndex(1);
    tapRow(1);
    EXPECT_EQ(player.requestedEntry, 0u);
    tapRow(2);
    EXPECT_EQ(player.requestedEntry, static_cast<uint32_t>(rowEntryIndex(2)) + 1);
    EXPECT_EQ(player.orderRow, 2);
    // The tap on row 2 came during playback, so no reload is asked for, unlike the tap from the
    // stopped state above.
    EXPECT_EQ(listModel.reloadOrder, 0u);
    EXPECT_EQ(player.playing, 1u);
}

TEST_F(ListNotifyTest, InTheDarkTheFirstTapOnlyLightsTheDisplay) {
    struct Case {
        // With bit 0x80 clear the tap is used up by turning the display on. With it set the tap
        // plays the row and displayOff stays 1.
        int32_t panelOptions;
        bool plays;
    } cases[] = {{0, false}, {0x80, true}};
    for (const Case& c : cases) {
        player.panelOptions = c.panelOptions;
        // Each case starts stopped and without a request, so a nonzero requestedEntry belongs to
        // this case's tap.
        player.playing = 0;
        player.requestedEntry = 0;
        ui.displayOff = 1;
        tapRow(0);
        EXPECT_EQ(player.requestedEntry != 0, c.plays) << c.panelOptions;
        EXPECT_EQ(ui.displayOff, c.plays ? 1u : 0u) << c.panelOptions;
    }
}

TEST_F(ListNotifyTest, RightScrollsSidewaysAndLeftFromTheEdgeTurnsTheMarkedRowsCheckBoxOver) {
    key(VK_DOWN);
    key(VK_DOWN);  // the selection mark on row 1
    ASSERT_EQ(SendMessageW(listModel.listView, LVM_GETSELECTIONMARK, 0, 0), 1);
    int atEdge = firstLabelX();
    ASSERT_GE(atEdge, 6);

    key(VK_RIGHT);
    EXPECT_LT(firstLabelX(), atEdge);
    key(VK_LEFT);  // scrolled: only back to the edge
    EXPECT_EQ(firstLabelX(), atEdge);
    EXPECT_EQ(stateImage(1), checkedImage);

    key(VK_LEFT);
    EXPECT_EQ(stateImage(1), uncheckedImage);
    // Row 1 gave up number 2, so row 2 moved from 3 to 2.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 0, 2}));
    key(VK_LEFT);
    EXPECT_EQ(stateImage(1), checkedImage);
    // Checking again does not give the old number back: two rows are numbered, so this one gets 3
    // and the order is now a, c, b.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 3, 2}));

    // The playing row keeps its check box.
    player.playing = 1;
    // Both values matter: the row counts as playing when playing is set and currentEntry is its
    // entry.
    player.currentEntry = rowEntryIndex(1);
    key(VK_LEFT);
    EXPECT_EQ(stateImage(1), checkedImage);
    player.playing = 0;
}

TEST_F(ListNotifyTest, RowsAreDrawnBlackOnTheReadoutColour) {
    // White and red are set as the control's own colours so that they would show up if the rows
    // were drawn with them. COLORREF keeps red in the low byte, so 0x0000FF is red.
    SendMessageW(listModel.listView, LVM_SETTEXTBKCOLOR, 0, 0xFFFFFF);
    SendMessageW(listModel.listView, LVM_SETTEXTCOLOR, 0, 0x0000FF);
    InvalidateRect(listModel.listView, nullptr, TRUE);
    pump();
    POINT at = screenPointOfRow(2);  // a row that is not selected
    int readout = 0, white = 0, red = 0;
    // Samples 60 by 11 pixels around the row's point, enough to catch both background and text.
    for (int x = at.x - 30; x < at.x + 30; ++x) {
        for (int y = at.y - 3; y < at.y + 8; ++y) {
            COLORREF c = platform::headless::pixel(x, y);
            readout += c == 0x60D0E0;
            white += c == 0xFFFFFF;
            red += c == 0x0000FF;
        }
    }
    EXPECT_GT(readout, 0);
    EXPECT_EQ(white, 0);
    EXPECT_EQ(red, 0);
}

}  // namespace
}  // namespace ui_test
