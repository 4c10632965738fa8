/*
 * Draws the panel's transport buttons through drawTransport and reads single pixels back from the
 * headless screen to see which colour each face got. The tests set the global player fields by
 * hand and pass a first button, a count and a mask of pressed buttons.
 */
#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/host/headless/headless.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

using platform::headless::pixel;

// Points inside the play triangle and the first pause bar.
COLORREF playFill() { return pixel(126, 303); }
COLORREF pauseFill() { return pixel(142, 303); }

constexpr COLORREF red = 0x0000FF, green = 0x00FF00;

TEST_F(PanelTest, ARangePastTheLastButtonDrawsNothing) {
    std::vector<COLORREF> before = screenPixels();
    // Paused turns the play and pause faces red when they are drawn, so a stray redraw of them
    // would show up in the comparison.
    player.paused = 1;
    EXPECT_EQ(drawTransport(nullptr, 5, 3, 0), 1);
    EXPECT_EQ(screenPixels(), before);
}

TEST_F(PanelTest, PlayAndPauseFillsFollowThePlayerState) {
    struct Case {
        uint32_t playing, paused;
        COLORREF play, pause;
    } cases[] = {
        {0, 0, schemeBack, schemeBack},
        {1, 0, green, schemeBack},
        {1, 1, red, red},  // paused: both faces red
        {0, 1, red, red},
    };
    for (const Case& c : cases) {
        player.playing = c.playing;
        player.paused = c.paused;
        EXPECT_EQ(drawTransport(nullptr, 3, 2, 0), 0);
        EXPECT_EQ(playFill(), c.play) << c.playing << c.paused;
        EXPECT_EQ(pauseFill(), c.pause) << c.playing << c.paused;
    }
}

// The mask is indexed by button number, not by place in the range: with a range starting at 5, bit
// 0 leaves stop unpressed.
TEST_F(PanelTest, PressedBitsCountFromButtonZero) {
    // Bit 5 is the stop button, even when the range starts at 5.
    drawTransport(nullptr, 5, 1, 1u << 5);
    EXPECT_EQ(pixel(187, 303), schemeText);  // stop pressed: brush 19
    drawTransport(nullptr, 5, 1, 1u << 0);
    EXPECT_EQ(pixel(187, 303), schemeBack);
    drawTransport(nullptr, 0, 1, 1u << 0);
    EXPECT_EQ(pixel(12, 303), red);  // previous pressed: brush 2
}

TEST_F(PanelTest, SeparatorsLeaveOutThePlayPauseFaceAndTheLeftEdge) {
    // Separators stand every 34 pixels. 136 is 4 * 34, the line between play and pause, which has
    // none.
    for (int x : {34, 68, 102, 170, 204}) EXPECT_EQ(pixel(x, 300), schemeBack) << x;
    for (int x : {0, 136}) EXPECT_NE(pixel(x, 300), schemeBack) << x;
}

}  // namespace
}  // namespace ui_test
