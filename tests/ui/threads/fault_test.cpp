// A fault inside a session: the player thread's guard catches it, the panel and the log show
// it, and playback goes on with the next entry.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "tests/ui/threads/playing_panel.h"

namespace ui_test {
namespace {

constexpr COLORREF red = 0x0000FF;

TEST_F(PlayingPanelTest, AFaultInASessionIsLoggedShownAndPlaybackGoesOnWithTheNextEntry) {
    startWith({{"a1.mp3", testStream("l3-si.bit")}, {"a2.mp3", testStream("l3-si_block.bit")}});
    frames.faultAt("a1.mp3", 30);
    tap(playPauseX, rowY);
    waitForEndOfList();

    EXPECT_EQ(player.exceptionCount.count, 1u);
    EXPECT_EQ(player.exceptionCount.code, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(player.engineStatus, engineCaughtException);
    EXPECT_EQ(player.lastException.record.ExceptionCode, 0u);  // cleared once handled

    // Both bars lit for 2001 ms, the centre first.
    size_t centre = 0;
    while (centre < events.size() && !(events[centre].code == centreBar && events[centre].argument == barLit(2001))) ++centre;
    ASSERT_LT(centre + 1, events.size());
    EXPECT_EQ(events[centre].centre, red);
    EXPECT_EQ(events[centre + 1].code, sideBars);
    EXPECT_EQ(events[centre + 1].argument, barLit(2001));
    EXPECT_EQ(events[centre + 1].side, red);

    // a1 ended at the fault; a2 followed two seconds later and played whole.
    EXPECT_EQ(frames.numbersOf("a1.mp3").back(), 30);
    EXPECT_EQ(frames.numbersOf("a2.mp3").size(), 64u);
    std::vector<DecodedFrame> decoded = frames.frames();
    auto next = std::find_if(decoded.begin(), decoded.end(), [](const DecodedFrame& f) { return f.file == "a2.mp3"; });
    ASSERT_NE(next, decoded.end());
    EXPECT_GE(next->tick - events[centre].tick, 2000u);
    std::vector<int16_t> pcm = played();
    const std::vector<int16_t>& second = sessionPcm["a2.mp3"];
    ASSERT_GE(pcm.size(), second.size());
    EXPECT_TRUE(std::equal(second.begin(), second.end(), pcm.end() - static_cast<std::ptrdiff_t>(second.size())));

    // The log: the file that played, then the register block.
    std::string log = logText();
    size_t path = log.find("\\Music\\a1.mp3\r\nDxc=C0000005 fl=0 #1\r\naddr=");
    EXPECT_NE(path, std::string::npos) << log;
    EXPECT_NE(log.find("\r\nR0=", path), std::string::npos);
    EXPECT_NE(log.find("\r\npd:" + std::to_string(player.playerThreadStarts) + " lm:0", path), std::string::npos);
}

}  // namespace
}  // namespace ui_test
