/*
 * Drives the panel with stylus down, move and lift messages and checks which control reacts, at
 * which moment, and how it is drawn. The messages are sent, not posted, so their handlers have run
 * before the next line reads the pressed masks, player fields or pixels; closing the window goes
 * through the queue and needs a pump. The step buttons take their command from where the stylus
 * lifts, while a tab must be lifted over the one it was pressed on. The tests share the global ui
 * and player state, so several put fields back at the end.
 */
#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/beep.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/ui/panel_fixture.h"
#include "tests/ui/panel_hooks.h"
#include "ui/input/tab_action.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

using platform::headless::pixel;

constexpr COLORREF red = 0x0000FF, black = 0x000000, tabGrey = 0xE0E0E0;

void stylus(UINT message, int x, int y) {
    SendMessageW(ui.mainWindow, message, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}
void tapOn(int x, int y) {
    stylus(WM_LBUTTONDOWN, x, y);
    stylus(WM_LBUTTONUP, x, y);
}

POINT centreOf(int element) {
    const PanelElement& e = panelElements[element];
    return {e.left + e.width / 2, e.top + e.height / 2};
}

// A point on a tab's fill, clear of its text and frame.
COLORREF tabFill(int element) {
    const PanelElement& e = panelElements[element];
    return pixel(e.left + 1, e.top + 1);
}

// The points sit on and beside the zone edges: x 34 lies between buttons 0 and 1 and hits nothing,
// while 103 and 169 are the ends of one wide zone that gives button 4 while playing and 3
// otherwise. Vertically the row begins at 290.
TEST_F(PanelTest, TransportButtonsAreHitInsideTheirZonesOnly) {
    constexpr int none = -1;
    struct Case {
        int x, y;
        uint32_t playing;
        int button;
    } cases[] = {
        {17, 300, 0, 0},    {34, 300, 0, none}, {35, 300, 0, 1},    {85, 300, 0, 2},
        {137, 300, 1, 4},   {137, 300, 0, 3},   {103, 300, 1, 4},   {169, 300, 0, 3},
        {102, 300, 0, none}, {170, 300, 0, none}, {187, 300, 0, 5},  {221, 319, 0, 6},
        {17, 289, 0, none}, {17, 290, 0, 0},    {17, 230, 0, none},
    };
    for (const Case& c : cases) {
        player.playing = c.playing;
        stylus(WM_LBUTTONDOWN, c.x, c.y);
        // The mask has one bit per button, so button 4 reads 1 << 4 = 16. The value none is -1 and
        // must not become a shift count, hence the separate case.
        EXPECT_EQ(ui.transportPressedMask, c.button == none ? 0u : 1u << c.button) << c.x << "," << c.y;
        stylus(WM_LBUTTONUP, c.x, c.y);
        EXPECT_EQ(ui.transportPressedMask, 0u) << c.x << "," << c.y;
    }
}

TEST_F(PanelTest, SlidingOntoASeparatorReleasesThePressedButton) {
    stylus(WM_LBUTTONDOWN, 17, 300);
    EXPECT_EQ(pixel(12, 303), red);  // the previous icon drawn pressed
    stylus(WM_MOUSEMOVE, 34, 300);
    EXPECT_EQ(ui.transportPressedMask, 0u);
    EXPECT_EQ(pixel(12, 303), schemeBack);
}

TEST_F(PanelTest, TheCommandIsTheButtonUnderTheLift) {
    installPanelHooks();
    player.listCount = 3;
    struct Case {
        int downX, upX;
        int32_t nextStep;
    } cases[] = {{17, 221, 1}, {221, 17, -1}, {17, 17, -1}};
    for (const Case& c : cases) {
        // 7 is a step that no case expects, so a command that did not run shows up as a leftover
        // 7.
        player.nextStep = 7;
        player.playing = 0;
        stylus(WM_LBUTTONDOWN, c.downX, 300);
        stylus(WM_MOUSEMOVE, c.upX, 300);
        stylus(WM_LBUTTONUP, c.upX, 300);
        EXPECT_EQ(player.nextStep, c.nextStep) << c.downX << " to " << c.upX;
        EXPECT_EQ(player.playing, 1u);
        EXPECT_EQ(ui.transportPressedMask, 0u);
    }
    player.playing = 0;
}

TEST_F(PanelTest, FastForwardScansWhileHeldAndAnyLiftEndsIt) {
    struct Case {
        uint32_t playing, paused;
        int liftX, liftY;
        uint32_t scanning;
    } cases[] = {
        {1, 0, 85, 300, 1},  // lifted on the button
        {1, 0, 85, 100, 1},  // dragged up into the page area and lifted there
        {1, 1, 85, 300, 0},  // paused: no scan
        {0, 0, 85, 300, 0},  // stopped: no scan
    };
    for (const Case& c : cases) {
        player.playing = c.playing;
        player.paused = c.paused;
        // The scan starts as the stylus goes down, not at the lift, and only with playback running
        // and not paused. Dragging off the button, as to y 100, keeps it on until the stylus
        // lifts.
        stylus(WM_LBUTTONDOWN, 85, 300);
        EXPECT_EQ(player.fastScan, c.scanning) << c.liftX << "," << c.liftY;
        stylus(WM_MOUSEMOVE, c.liftX, c.liftY);
        EXPECT_EQ(player.fastScan, c.scanning);
        stylus(WM_LBUTTONUP, c.liftX, c.liftY);
        EXPECT_EQ(player.fastScan, 0u);
    }
    player.playing = 0;
    player.paused = 0;
}

TEST_F(PanelTest, ATabActsOnlyWhenLiftedOverTheTabItWasPressedOn) {
    // Starting on the equalizer page makes an unwanted ID action visible as a change of page.
    ui.panelPage = pageEqualizer;
    POINT file = centreOf(elementFileTab), id = centreOf(elementIdTab);
    const PanelElement& equalizer = panelElements[elementEqualizerTab];
    POINT gap{equalizer.left - 10, id.y};

    stylus(WM_LBUTTONDOWN, file.x, file.y);
    EXPECT_EQ(ui.tabPressedMask, 1u << elementFileTab);
    EXPECT_EQ(tabFill(elementFileTab), black);  // drawn pressed
    stylus(WM_MOUSEMOVE, gap.x, gap.y);
    EXPECT_EQ(ui.tabPressedMask, 0u);
    EXPECT_EQ(tabFill(elementFileTab), tabGrey);
    stylus(WM_MOUSEMOVE, id.x, id.y);
    stylus(WM_LBUTTONUP, id.x, id.y);
    EXPECT_EQ(ui.panelPage, pageEqualizer);  // neither FILE nor ID acted

    tapOn(id.x, id.y);
    EXPECT_EQ(ui.panelPage, pageId);
    EXPECT_EQ(ui.tabDownElement, noTabDown);
    EXPECT_EQ(tabFill(elementIdTab), tabGrey);
}

TEST_F(PanelTest, TheFirstTabTogglesFullScreenAndTheHiddenCellTheInputPanelRule) {
    POINT first = centreOf(elementFullScreenTab);
    tapOn(first.x, first.y);
    EXPECT_EQ(ui.fullScreen, 0u);
    tapOn(first.x, first.y);
    EXPECT_EQ(ui.fullScreen, 1u);

    // The cell at (203, 4) acts as the stylus goes down.
    ui.sipAutoOff = 0;
    // Read after the press and again after the lift: a whole tap must change the value once, so
    // the lift has to leave it alone.
    stylus(WM_LBUTTONDOWN, 207, 8);
    EXPECT_EQ(ui.sipAutoOff, 1u);
    stylus(WM_LBUTTONUP, 207, 8);
    EXPECT_EQ(ui.sipAutoOff, 1u);
    tapOn(207, 8);
    EXPECT_EQ(ui.sipAutoOff, 0u);
}

TEST_F(PanelTest, TheCloseButtonIgnoresTapsRightAfterActivation) {
    const PanelElement& close = panelElements[elementClose];
    unsigned beeps = platform::messageBeepCount();
    // The last value stays 10 ms inside the guard, because the clock may run on between setting
    // activatedAt and the tap.
    for (DWORD since : {0u, 1000u, closeGuardMs - 10}) {
        ui.activatedAt = GetTickCount() - since;
        tapOn(close.left - 5, close.top + 3);  // the widened zone left of "X"
        pump();
        EXPECT_TRUE(IsWindow(panel())) << since;
    }
    EXPECT_EQ(platform::messageBeepCount(), beeps);
}

TEST_F(PanelTest, TheCloseButtonBeepsAndClosesUnlessTheOptionSilencesIt) {
    struct Case {
        int32_t options;
        unsigned beeps;
    } cases[] = {{0, 1}, {0x2, 0}};
    for (const Case& c : cases) {
        player.panelOptions = c.options;
        const PanelElement& close = panelElements[elementClose];
        ui.activatedAt = GetTickCount() - 2000;
        // The beep counter runs on from case to case, so only the difference counts.
        unsigned before = platform::messageBeepCount();
        tapOn(close.left + close.width + 4, close.top + 3);  // the widened zone right of "X"
        EXPECT_TRUE(IsWindow(panel()));  // the close is posted
        platform::setTimeScale(100);  // the close's second for a session to end
        pump();
        platform::setTimeScale(1);
        EXPECT_FALSE(IsWindow(panel())) << c.options;
        EXPECT_EQ(platform::messageBeepCount() - before, c.beeps) << c.options;
        // The close destroyed the window, so the fixture is rebuilt by hand to give the next case
        // a live panel.
        TearDown();
        SetUp();
    }
}

TEST_F(PanelTest, TheCloseButtonWhilePlayingOnlyStops) {
    installPanelHooks();
    const PanelElement& close = panelElements[elementClose];
    // 2000 ms after activation a stopped player's close goes through, so the window staying open
    // here is due to playback and not to the guard.
    ui.activatedAt = GetTickCount() - 2000;
    player.playing = 1;
    tapOn(close.left + 2, close.top + 3);
    pump();
    EXPECT_TRUE(IsWindow(panel()));
    EXPECT_EQ(player.playing, 0u);
    EXPECT_EQ(player.abortDecode, 1u);
    player.abortDecode = 0;
}

}  // namespace
}  // namespace ui_test
