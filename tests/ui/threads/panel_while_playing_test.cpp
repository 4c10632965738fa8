// The panel while a track plays: the close button, the player thread made anew by play, and
// the ID page's elapsed time kept up to date by the tick.

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/support/test_files.h"
#include "tests/ui/threads/playing_panel.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_timers.h"

namespace ui_test {
namespace {

TEST_F(PlayingPanelTest, TheCloseButtonStopsWhatPlaysAndASecondTapCloses) {
    startWith({{"a1.mp3", testStream("l3-si.bit")}});
    const PanelElement& close = panelElements[elementClose];
    frames.holdAt("a1.mp3", 10);
    tap(playPauseX, rowY);
    waitUntilHeld();
    // Puts the window's activation two seconds back, so that the taps do not fall right after it.
    ui.activatedAt = GetTickCount() - 2000;
    tap(close.left + 2, close.top + 4);
    // Checked while the player thread is still held at frame 10: the tap itself clears the flag,
    // and the thread acts on it once released, which is why 10 stays the last frame.
    EXPECT_EQ(player.playing, 0u);
    frames.release();
    waitUntilStopped();
    // Gives a close that was wrongly posted by the first tap time to arrive before the window is
    // checked.
    pumpFor(100);
    EXPECT_TRUE(IsWindow(panel()));
    EXPECT_EQ(frames.numbersOf("a1.mp3").back(), 10);

    tap(close.left + 2, close.top + 4);
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(panel()); }));
    // The close ended the player thread.
    EXPECT_EQ(WaitForSingleObject(player.playerThread, 0), WAIT_OBJECT_0);
}

TEST_F(PlayingPanelTest, PlayMakesAnEndedPlayerThreadAnewAndLogsIt) {
    startWith({{"a1.mp3", testStream("l3-si_block.bit")}});
    // Ends the player thread on purpose. The flag is put back only after the handle is signalled:
    // sooner, the old thread might miss it; left set, it would also be seen by the thread that
    // play makes.
    player.shutdownRequested = 1;
    ASSERT_TRUE(pumpUntil([] { return WaitForSingleObject(player.playerThread, 0) == WAIT_OBJECT_0; }));
    player.shutdownRequested = 0;
    const uint32_t starts = player.playerThreadStarts;

    tap(playPauseX, rowY);
    EXPECT_EQ(player.engineStatus, engineRestarted);
    EXPECT_EQ(player.playerThreadStarts, starts + 1);
    waitForEndOfList();
    EXPECT_EQ(frames.filesStarted(), std::vector<std::string>{"a1.mp3"});
    EXPECT_NE(logText().find("Decode restart, rc=0\r\n"), std::string::npos) << logText();
    // The log carries the new start count, so with one start before the tap the line reads "pd:2
    // lm:0".
    EXPECT_NE(logText().find("pd:" + std::to_string(starts + 1) + " lm:0"), std::string::npos);
}

// The elapsed time of the ID page, the large readout.
std::vector<COLORREF> elapsedPixels() {
    const PanelElement& e = panelElements[elementElapsed];
    return pixelsIn(RECT{e.left, e.top, e.left + e.width, e.top + e.height});
}

TEST_F(PlayingPanelTest, TheTickKeepsTheElapsedTimeGoingWhileATrackPlays) {
    startWith({{"long.mp3", testStream("l3-si.bit", 9)}}, "wav");  // played at the clock's pace
    SetTimer(panel(), tickTimer, tickPeriodMs, nullptr);
    ui.windowActive = 1;
    tap(playPauseX, rowY);
    // Waits for both ticks and a decoded frame, so the first picture is of a readout already
    // running, not of the idle page.
    ASSERT_TRUE(pumpUntil([] { return ui.tickCount >= 5 && player.playingFrame > 0; }));
    std::vector<COLORREF> first = elapsedPixels();
    EXPECT_TRUE(platform::headless::savePng(testFile("-first.png")));
    const uint32_t ticks = ui.tickCount;
    // Three further ticks must pass before the second picture; the readout's pixels should differ
    // by then.
    ASSERT_TRUE(pumpUntil([&] { return ui.tickCount >= ticks + 3; }));
    std::vector<COLORREF> later = elapsedPixels();
    EXPECT_TRUE(platform::headless::savePng(testFile("-later.png")));
    EXPECT_NE(first, later);
    EXPECT_EQ(player.playing, 1u);  // still the same track
}

}  // namespace
}  // namespace ui_test
