// A tap on a play-list row plays that row's track, through the player thread.

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_pos.h"
#include "tests/ui/play_list_fixture.h"
#include "tests/ui/threads/playing_panel.h"

namespace ui_test {
namespace {

TEST_F(PlayingPanelTest, ATapOnARowPlaysItAndATapOnAnotherWhilePlayingSwitchesToThatOne) {
    startWith({{"a1.mp3", testStream("l3-si_block.bit")}, {"a2.mp3", testStream("l3-si_huff.bit")},
               {"a3.mp3", testStream("l3-si.bit")}});
    frames.holdAt("a2.mp3", 10);
    POINT second = screenPointOfRow(1), third = screenPointOfRow(2);
    tap(second.x, second.y);
    EXPECT_EQ(player.playing, 1u);
    waitUntilHeld();
    tap(third.x, third.y);
    frames.release(true);
    waitForEndOfList();

    std::vector<std::string> started = frames.filesStarted();
    ASSERT_GE(started.size(), 2u);
    EXPECT_EQ(started[0], "a2.mp3");
    EXPECT_EQ(started[1], "a3.mp3");
    EXPECT_LT(frames.numbersOf("a2.mp3").size(), 40u);  // cut short by the second tap
}

}  // namespace
}  // namespace ui_test
