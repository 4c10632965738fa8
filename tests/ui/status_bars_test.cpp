/*
 * Checks the colours and blink timers of the status bars by drawing them and reading single pixels
 * back from the headless screen. A drawing call takes segments and a code; the tests compare fill
 * and outline at fixed points and ask whether a blink timer was started. Asking also stops the
 * timer, so it can be asked once per drawing, and the next case begins with that timer off.
 */
#include <gtest/gtest.h>

#include "platform/host/headless/headless.h"
#include "platform/user/timer.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/status_bars.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

using platform::headless::pixel;

// Inside each segment (its outline is the pen, the inside the brush).
constexpr int insideY = 284;
COLORREF centreFill() { return pixel(100, insideY); }
COLORREF centreOutline() { return pixel(100, 283); }
COLORREF sideFill() { return pixel(30, insideY); }
COLORREF sideOutline() { return pixel(30, 283); }

// KillTimer answers whether the timer was running (and stops it).
bool timerRunning(UINT_PTR id) { return KillTimer(ui.mainWindow, id) != 0; }

// Codes 0 and 200 give the same colours and differ in the timer alone, so the colour checks cannot
// stand in for the blink check. A COLORREF has red in its low byte: 0x0000FF is red, 0xC00000 a
// blue.
TEST_F(PanelTest, CentreSegmentColoursAndBlinkingByCode) {
    struct Case {
        uint32_t code;
        COLORREF fill, outline;
        bool blinks;
    } cases[] = {
        {99, 0xFF8040, 0xC00000, false},   // brush 11, pen 4, no timer
        {0, 0xC00000, 0xC00000, false},    // brush 4, pen 4, and no timer for code 0
        {98, 0xC00000, 0x00FF00, false},
        {90, 0x0000FF, 0x000000, true},
        {332, 0x00FF00, 0x000000, true},
        {500, 0x00FF00, 0x00FF00, true},
        {666, 0x0000FF, 0x0000FF, true},
        {999, 0xFF80FF, 0x0000FF, true},
        {200, 0xC00000, 0xC00000, true},
    };
    for (const Case& c : cases) {
        drawStatusBars(nullptr, centreSegment, centreSegment, c.code);
        EXPECT_EQ(centreFill(), c.fill) << c.code;
        EXPECT_EQ(centreOutline(), c.outline) << c.code;
        EXPECT_EQ(timerRunning(centreBarTimer), c.blinks) << c.code;
    }
}

TEST_F(PanelTest, SideSegmentsAndTheirTimer) {
    struct Case {
        uint32_t code;
        COLORREF fill, outline;
        bool blinks;
    } cases[] = {
        {499, 0xFF8040, 0xFFFFFF, true}, {333, 0x0000FF, 0x0000FF, true}, {90, 0x000000, 0x0000FF, true},
        {200, 0x80F0FF, 0x808080, true}, {0, 0x80F0FF, 0x808080, false},
    };
    for (const Case& c : cases) {
        drawStatusBars(nullptr, sideSegments, sideSegments, c.code);
        EXPECT_EQ(sideFill(), c.fill) << c.code;
        EXPECT_EQ(sideOutline(), c.outline) << c.code;
        // A point in the segment on the other side: one call must fill both alike.
        EXPECT_EQ(pixel(200, insideY), c.fill) << c.code;
        EXPECT_EQ(timerRunning(sideBarTimer), c.blinks) << c.code;
    }
}

TEST_F(PanelTest, ACentreCodeOf99LeavesTheSidesPlainAndIdleBarsStopBlinking) {
    drawStatusBars(nullptr, centreSegment | sideSegments, centreSegment | sideSegments, 99);
    EXPECT_EQ(sideFill(), 0x80F0FFu);
    EXPECT_FALSE(timerRunning(sideBarTimer));

    // Code 666 sets the centre blinking, so that the next call has something to stop. Asking for
    // the timer in between would stop it here and leave the final check proving nothing.
    drawStatusBars(nullptr, centreSegment | sideSegments, centreSegment | sideSegments, 666);
    drawStatusBars(nullptr, centreSegment | sideSegments, 0, 0);
    EXPECT_EQ(centreFill(), schemeBack);
    EXPECT_EQ(centreOutline(), 0x000000u);
    EXPECT_EQ(sideFill(), schemeBack);
    EXPECT_FALSE(timerRunning(centreBarTimer));
    EXPECT_FALSE(timerRunning(sideBarTimer));
}

TEST_F(PanelTest, StatusBarsAreNotDrawnOnTheFilePage) {
    ui.filePageShown = 1;
    // The centre blinks for 666 on the other pages, so a missing timer here comes from the file
    // page.
    drawStatusBars(nullptr, centreSegment, centreSegment, 666);
    EXPECT_EQ(centreFill(), schemeBack);
    EXPECT_FALSE(timerRunning(centreBarTimer));
    ui.filePageShown = 0;
}

}  // namespace
}  // namespace ui_test
