#include <gtest/gtest.h>

#include "platform/gdi/escape.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"

namespace ui_test {
namespace {

TEST_F(PanelTest, OppositeRequestsInQuickSuccessionLeaveTheDisplayOn) {
    // The gap is made by dating the first request back rather than by sleeping, at real time,
    // so that the work between the two requests (a few milliseconds at most, however busy the
    // machine) cannot move it across an edge of the 333..1000 ms window.
    struct Case {
        DWORD gapMs;
        bool staysOn;
    } cases[] = {{150, false}, {650, true}, {1500, false}};
    for (const Case& c : cases) {
        ui.lastPowerRequest = 0xFFFFFFFF;
        platform::setDisplayPowered(true);
        setDisplayPower(displayOnRequest);
        ui.lastPowerRequestAt -= c.gapMs;
        setDisplayPower(displayOffRequest);
        EXPECT_EQ(platform::displayPoweredOn(), c.staysOn) << c.gapMs;
        EXPECT_EQ(ui.displayOff, c.staysOn ? 0u : 1u) << c.gapMs;
    }
    platform::setDisplayPowered(true);
}

TEST_F(PanelTest, SwitchingOnReportsItAndReadingChangesNothing) {
    platform::setDisplayPowered(false);
    EXPECT_EQ(setDisplayPower(displayReadRequest), 0u);
    EXPECT_EQ(ui.displayOff, 1u);
    EXPECT_FALSE(platform::displayPoweredOn());
    EXPECT_EQ(setDisplayPower(displayForceOnRequest), 99u);
    EXPECT_TRUE(platform::displayPoweredOn());
    EXPECT_EQ(ui.displayOff, 0u);
    EXPECT_EQ(setDisplayPower(displayOnRequest), 0u);  // already on: nothing to switch
}

}  // namespace
}  // namespace ui_test
