/*
 * Checks the panel window's rectangle, topmost style and task bar as activation, help and the
 * full-screen toggle move it between three layouts. Each test sends a message or calls the toggle,
 * runs pump(), then compares the result. The tab's label is judged from the pixels on the screen.
 */
#include <gtest/gtest.h>

#include "platform/host/headless/headless.h"
#include "platform/shell/full_screen.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/panel_activation.h"

namespace ui_test {
namespace {

struct Placement {
    RECT rect;
    bool topmost;
};

Placement placementOf(HWND window) {
    Placement p{};
    GetWindowRect(window, &p.rect);
    p.topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return p;
}

void expectPlaced(HWND window, RECT rect, bool topmost) {
    Placement p = placementOf(window);
    EXPECT_EQ(p.rect.left, rect.left);
    EXPECT_EQ(p.rect.top, rect.top);
    EXPECT_EQ(p.rect.right, rect.right);
    EXPECT_EQ(p.rect.bottom, rect.bottom);
    EXPECT_EQ(p.topmost, topmost);
}

constexpr RECT fullScreen{0, 0, 240, 320};
// Edges, not sizes: bottom 294 also leaves 26 rows free at the foot of the 320-high screen.
constexpr RECT belowTaskBar{0, 26, 240, 294};   // inactive: 268 high
constexpr RECT windowed{0, 26, 240, 320};       // help and the " ^ " tab: 294 high

TEST_F(PanelTest, ActivationKeepsFullScreenTopmostAndDeactivationGoesBelowTheTaskBar) {
    expectPlaced(panel(), fullScreen, true);
    SendMessageW(panel(), WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageW(panel(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    pump();
    expectPlaced(panel(), fullScreen, true);
    EXPECT_EQ(ui.fullScreen, 1u);
    EXPECT_EQ(ui.windowActive, 1u);
    EXPECT_FALSE(platform::shellBars().taskBar);

    SendMessageW(panel(), WM_ACTIVATE, WA_INACTIVE, 0);
    pump();
    expectPlaced(panel(), belowTaskBar, false);
    EXPECT_EQ(ui.fullScreen, 0u);
    EXPECT_EQ(ui.windowActive, 0u);
    EXPECT_TRUE(platform::shellBars().taskBar);
}

// The first tab's glyph: "V" is wider at the top of its ink, "^" at the bottom.
bool tabShowsCaret() {
    const PanelElement& tab = panelElements[elementFullScreenTab];
    RECT r{};
    // Tab coordinates are relative to the window, pixels to the screen: with the window at top 26,
    // tab row y is read at 26 + y.
    GetWindowRect(ui.mainWindow, &r);
    int top = -1, bottom = -1;
    // Gives the span from the first to the last dark pixel, gaps included: ink at x = 10 and 16
    // gives 7, a row without ink 0.
    auto inkRow = [&](int y) {
        int left = -1, right = -1;
        for (int x = tab.left; x < tab.left + tab.width + 3; ++x) {
            if (GetRValue(platform::headless::pixel(r.left + x, r.top + y)) < 0x80) {
                if (left < 0) left = x;
                right = x;
            }
        }
        return left < 0 ? 0 : right - left + 1;
    };
    for (int y = tab.top; y < tab.top + tab.height; ++y) {
        if (inkRow(y)) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // A top row 1 wide over a bottom row 7 wide is a caret; a tab without ink leaves top at -1 and
    // gives false.
    return top >= 0 && inkRow(bottom) > inkRow(top);
}

TEST_F(PanelTest, HelpPutsTheWindowBelowTheTaskBarWithTheCaretLabel) {
    EXPECT_FALSE(tabShowsCaret());
    SendMessageW(panel(), WM_HELP, 0, 0);
    pump();
    expectPlaced(panel(), windowed, true);  // HWND_TOP keeps it topmost
    EXPECT_EQ(ui.fullScreen, 0u);
    EXPECT_EQ(ui.sipAutoOff, 1u);
    EXPECT_TRUE(platform::shellBars().taskBar);
    EXPECT_TRUE(tabShowsCaret());
}

TEST_F(PanelTest, FullScreenToggleAlternatesBetweenFullScreenAndWindowed) {
    // The same call goes both ways, so the second depends on the state the first left. Unlike
    // help, this way to the windowed layout drops topmost.
    setFullScreen(panel());
    pump();
    expectPlaced(panel(), windowed, false);
    EXPECT_EQ(ui.fullScreen, 0u);
    setFullScreen(panel());
    pump();
    expectPlaced(panel(), fullScreen, true);
    EXPECT_EQ(ui.fullScreen, 1u);
}

TEST_F(PanelTest, WithoutTheShellLibraryTheWindowStillMoves) {
    ui.shFullScreen = nullptr;
    // Compared with its earlier state, since without the function the bar must stay as it was
    // while the window moves.
    bool taskBarBefore = platform::shellBars().taskBar;
    SendMessageW(panel(), WM_HELP, 0, 0);
    pump();
    expectPlaced(panel(), windowed, true);
    EXPECT_EQ(platform::shellBars().taskBar, taskBarBefore);
}

}  // namespace
}  // namespace ui_test
