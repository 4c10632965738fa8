// Moving through the play list from the transport row: next, previous and stop.

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/user/system.h"
#include "shell/power_timeout.h"
#include "tests/ui/threads/playing_panel.h"

namespace ui_test {
namespace {

// Four short tracks of one format, so that the WAV file takes them all.
std::vector<Track> fourTracks() {
    return {{"a.mp3", testStream("l3-si_block.bit")},
            {"b.mp3", testStream("l3-si_huff.bit")},
            {"c.mp3", testStream("l3-si.bit")},
            {"d.mp3", testStream("l3-si_block.bit")}};
}

TEST_F(PlayingPanelTest, NextSkipsAheadAndPreviousTurnsTheOrderBackward) {
    startWith(fourTracks());
    frames.holdAt("a.mp3", 10);
    frames.holdAt("b.mp3", 10);
    tap(playPauseX, rowY);
    waitUntilHeld();
    tap(nextX, rowY);
    EXPECT_EQ(player.nextStep, 1);
    frames.release();
    waitUntilHeld();
    tap(previousX, rowY);
    EXPECT_EQ(player.nextStep, -1);
    frames.release();
    waitForEndOfList();

    // Sequence mode unchecks each played row, so "back" starts from the last row still checked
    // and goes on backwards from there.
    EXPECT_EQ(frames.filesStarted(), (std::vector<std::string>{"a.mp3", "b.mp3", "d.mp3", "c.mp3"}));
    EXPECT_EQ(frames.numbersOf("a.mp3").back(), 10);  // a and b ended at the tap
    EXPECT_EQ(frames.numbersOf("b.mp3").back(), 10);
    EXPECT_EQ(frames.numbersOf("d.mp3").size(), 64u);  // d and c played to their ends
    EXPECT_EQ(frames.numbersOf("c.mp3").size(), 118u);
}

TEST_F(PlayingPanelTest, StopKeepsTheEntryAndGivesTheBatteryTimeOutBack) {
    const DWORD before = 180;
    SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, before, nullptr, 0);
    startWith(fourTracks());
    frames.holdAt("a.mp3", 10);
    tap(playPauseX, rowY);
    waitUntilHeld();
    EXPECT_EQ(batteryTimeout(), playbackPowerTimeoutS);  // raised while the entry plays
    EXPECT_EQ(player.powerTimeoutChanged, playbackPowerTimeoutS);

    tap(stopX, rowY);
    EXPECT_EQ(player.playing, 0u);
    EXPECT_EQ(batteryTimeout(), before);
    EXPECT_EQ(player.powerTimeoutChanged, 0u);
    frames.release();
    waitUntilStopped();
    EXPECT_EQ(frames.numbersOf("a.mp3").back(), 10);
    EXPECT_EQ(player.nextStep, 0);  // a stop stays on its entry

    // Play starts the stopped entry again from its beginning.
    tap(playPauseX, rowY);
    waitForEndOfList();
    EXPECT_EQ(frames.filesStarted(), (std::vector<std::string>{"a.mp3", "a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
}

}  // namespace
}  // namespace ui_test
