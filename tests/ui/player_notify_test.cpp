#include <gtest/gtest.h>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/timer.h"
#include "tests/ui/panel_fixture.h"
#include "ui/player_notify.h"
#include "ui/ui_state.h"

namespace ui_test {
namespace {

using platform::headless::pixel;

constexpr COLORREF red = 0x0000FF, green = 0x00FF00;

COLORREF centreFill() { return pixel(100, 285); }
COLORREF sideFill() { return pixel(30, 285); }

// What the engine posts reaches the status bars, which go out when their timer runs out.
TEST_F(PanelTest, EngineCodesLightTheStatusBarsUntilTheirTimerRunsOut) {
    platform::setTimeScale(2);  // wide margins around the timers, also on a busy machine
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
        PostMessageW(panel(), WM_PLAYERNOTIFY, c.bar, barLit(c.ms));
        pump();
        EXPECT_EQ(centreFill(), c.centre) << c.bar << " " << c.ms;
        EXPECT_EQ(sideFill(), c.side) << c.bar << " " << c.ms;
        platform::headless::runFor(c.ms / 2);
        EXPECT_EQ(centreFill(), c.centre) << c.bar << " " << c.ms << " still lit";
        EXPECT_EQ(sideFill(), c.side) << c.bar << " " << c.ms << " still lit";
        platform::headless::runFor(c.ms * 7 / 10);
        EXPECT_EQ(centreFill(), schemeBack) << c.bar << " " << c.ms << " out";
        EXPECT_EQ(sideFill(), schemeBack) << c.bar << " " << c.ms << " out";
    }
    platform::setTimeScale(1);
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

}  // namespace
}  // namespace ui_test
