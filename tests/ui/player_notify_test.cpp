#include <gtest/gtest.h>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/ui/panel_fixture.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/ui_state.h"
#include "ui/window/player_notify.h"

namespace ui_test {
namespace {

using platform::headless::pixel;

constexpr COLORREF red = 0x0000FF, green = 0x00FF00;

COLORREF centreFill() { return pixel(100, 285); }
COLORREF sideFill() { return pixel(30, 285); }

// What the engine posts reaches the status bars, which go out when their timer runs out.
TEST_F(PanelTest, EngineCodesLightTheStatusBarsUntilTheirTimerRunsOut) {
    struct Case {
        WPARAM bar;
        DWORD ms;
        COLORREF centre, side;
    } cases[] = {
        {sideBars, 666, schemeBack, red},    // the session failed
        {sideBars, 333, schemeBack, red},    // a frame was dropped
        {centreBar, 500, green, schemeBack},
    };
    for (const Case& c : cases) {
        const DWORD posted = GetTickCount();
        PostMessageW(panel(), WM_PLAYERNOTIFY, c.bar, barLit(c.ms));
        pump();
        EXPECT_EQ(centreFill(), c.centre) << c.bar << " " << c.ms;
        EXPECT_EQ(sideFill(), c.side) << c.bar << " " << c.ms;
        auto lit = [&] { return centreFill() == c.centre && sideFill() == c.side; };
        while (lit() && GetTickCount() - posted < 10 * c.ms) platform::headless::runFor(5);
        // Out when the timer runs out: never before it, and at real time well before twice
        // the time (a busy machine may look late, but not by a third of a second).
        const DWORD shown = GetTickCount() - posted;
        EXPECT_GE(shown, c.ms) << c.bar;
        EXPECT_LT(shown, 2 * c.ms) << c.bar;
        EXPECT_EQ(centreFill(), schemeBack) << c.bar << " " << c.ms << " out";
        EXPECT_EQ(sideFill(), schemeBack) << c.bar << " " << c.ms << " out";
    }
}

TEST_F(PanelTest, BothBarsOffPutsOutWhatIsLitAndStopsItsTimers) {
    PostMessageW(panel(), WM_PLAYERNOTIFY, centreBar, barLit(2001));
    PostMessageW(panel(), WM_PLAYERNOTIFY, sideBars, barLit(2001));
    PostMessageW(panel(), WM_PLAYERNOTIFY, sideBars, 0);
    pump();
    EXPECT_EQ(centreFill(), red);
    EXPECT_EQ(sideFill(), schemeBack);  // an "off" for the side bars
    PostMessageW(panel(), WM_PLAYERNOTIFY, bothBars, 0);
    pump();
    EXPECT_EQ(centreFill(), schemeBack);
    EXPECT_EQ(KillTimer(panel(), 1), FALSE);
    EXPECT_EQ(KillTimer(panel(), 2), FALSE);
}

// Code 128: taps on the panel's behalf, 33 on the ID tab only while the ID page shows.
TEST_F(PanelTest, PanelTapsReachTheStylusHandler) {
    struct Case {
        uint32_t page;
        bool volumeShown;
    } cases[] = {{pageId, true}, {pageEqualizer, false}};
    for (const Case& c : cases) {
        ui.panelPage = c.page;
        showVolumeControl(false);
        ui.panelArmed = 0;
        PostMessageW(panel(), WM_PLAYERNOTIFY, notifyPanelTap, tapRefreshIdPage);
        pump();
        EXPECT_EQ(IsWindowVisible(trackBars.volumeBar.window) != 0, c.volumeShown) << c.page;
        EXPECT_EQ(ui.panelArmed, c.volumeShown ? 1u : 0u) << c.page;  // no tap on another page
    }
    ui.panelPage = pageId;
    player.engineStatus = 77;
    PostMessageW(panel(), WM_PLAYERNOTIFY, notifyPanelTap, tapPlayPause);
    pump();
    EXPECT_EQ(player.engineStatus, 0);  // a lift on a transport button clears it
}

}  // namespace
}  // namespace ui_test
