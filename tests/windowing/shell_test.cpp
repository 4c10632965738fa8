/*
 * Drives the shell calls with simulated stylus input and checks their results, the messages
 * windows get and the pixels on the screen. For gestures, a window calls SHRecognizeGesture from
 * its button handler and stores each answer in `gestures`, which the tests read after pumping.
 * That call can wait inside pumpPending, so input meant to arrive during the wait comes from
 * another thread. The input panel and task bar tests use the recording windows of WindowTest
 * instead.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/gdi/surface.h"
#include "platform/kernel/time.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/gesture.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/keyboard_layout.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

using Shell = WindowTest;

std::vector<DWORD> gestures;
DWORD gestureFlags = SHRG_RETURNCMD;

LRESULT gestureProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        SHRGINFO info{20, hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, gestureFlags};
        // May block while it watches the stylus, and so holds up the pumpPending call that
        // delivered this message.
        gestures.push_back(SHRecognizeGesture(&info));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND gestureWindow(std::vector<HWND>& made) {
    // The class can be registered only once per process, so a static keeps the outcome for later
    // tests.
    static bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = gestureProcedure;
        c.lpszClassName = u"GestureWindow";
        return RegisterClassW(&c) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND w = CreateWindowExW(0, u"GestureWindow", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    made.push_back(w);
    platform::pumpPending();
    // Cleared last, so each test starts with an empty list whatever the previous one left.
    gestures.clear();
    return w;
}

COLORREF screenAt(int x, int y) {
    auto& s = *platform::screenSurface();
    // Held while the pixel is read, so that drawing under the same lock cannot change it midway.
    std::lock_guard guard(s.lock);
    return platform::colourFromPixel(s.at(x, y));
}

TEST_F(Shell, HoldingStillIsTheContextMenuGestureAndATapIsNot) {
    gestureWindow(made);
    // The time scale outlasts the test, so it is set back to 1 before the checks.
    platform::setTimeScale(25);
    platform::stylusDown(50, 60);
    platform::stylusUp(50, 60);  // lifted before the window looks: a plain tap
    platform::stylusDown(50, 60);
    platform::pumpPending();     // the second press is held for the whole wait
    platform::stylusUp(50, 60);
    platform::pumpPending();
    platform::setTimeScale(1);
    EXPECT_EQ(gestures, (std::vector<DWORD>{0, GN_CONTEXTMENU}));
}

// The window records only in WM_LBUTTONDOWN, so the expected entry also shows that a right press
// arrives as that message. The time limit shows that no hold was waited for.
TEST_F(Shell, RightButtonPressIsTheGestureAtOnce) {
    gestureWindow(made);
    platform::stylusDown(50, 60, true);
    DWORD before = GetTickCount();
    platform::pumpPending();
    EXPECT_LT(GetTickCount() - before, 400u);
    platform::stylusUp(50, 60);
    EXPECT_EQ(gestures, (std::vector<DWORD>{GN_CONTEXTMENU}));
}

TEST_F(Shell, MovingAwayOrLiftingDuringTheWaitIsNoGesture) {
    gestureWindow(made);
    platform::stylusDown(50, 60);
    std::thread mover([] {
        Sleep(30);
        // The next position, 60, is 10 pixels from the press at 50 and ends the hold.
        platform::stylusMove(50 + GESTURE_STILL_PIXELS, 60);  // a small wobble is still a hold...
        Sleep(30);
        platform::stylusMove(60, 60);  // ...this is a drag
    });
    platform::pumpPending();
    // Joined before the next press, so no late move can fall into the second gesture.
    mover.join();
    platform::stylusUp(60, 60);
    platform::stylusDown(80, 90);
    std::thread lifter([] {
        Sleep(30);
        platform::stylusUp(80, 90);
    });
    DWORD before = GetTickCount();
    platform::pumpPending();
    lifter.join();
    // The wait must end at the lift, about 30 ms in, rather than run its full length.
    EXPECT_LT(GetTickCount() - before, 400u);
    EXPECT_EQ(gestures, (std::vector<DWORD>{0, 0}));
    // A structure that gives an unexpected size is answered with 0, the same value as no gesture.
    SHRGINFO wrongSize{12, nullptr, POINT{0, 0}, SHRG_RETURNCMD};
    EXPECT_EQ(SHRecognizeGesture(&wrongSize), 0u);
}

TEST_F(Shell, InputPanelTypesIntoTheFocusWindowAndReportsItsState) {
    HWND top = makeTopLevel();
    HWND edit = makeChild(top, 5101, -1, 48, 240, 18, WS_VISIBLE | WS_BORDER);
    SetForegroundWindow(top);
    SetFocus(edit);
    SIPINFO info{};
    info.cbSize = 48;
    ASSERT_TRUE(SipGetInfo(&info));
    EXPECT_EQ(info.fdwFlags, SIPF_OFF);
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    ASSERT_TRUE(SipGetInfo(&info));
    EXPECT_EQ(info.fdwFlags, SIPF_ON);
    // Above the bottom strip of 26 pixels, which stays the program's.
    EXPECT_EQ(info.rcSipRect.top, 214);
    EXPECT_EQ(info.rcSipRect.bottom, 294);
    // The panel is 80 pixels high, 214 to 294, and the visible desktop ends where it starts.
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 214);
    platform::pumpPending();
    EXPECT_EQ(screenAt(0, 214), RGB(200, 200, 200));  // the panel's background between keys
    EXPECT_NE(screenAt(0, 300), RGB(200, 200, 200));
    // Drops the messages from setting up the windows, so the checks below see only what the taps
    // caused.
    recorder().clear();
    auto tapKey = [](char16_t c, platform::PanelKey::Kind kind) {
        for (const auto& k : platform::panelKeys()) {
            if (k.kind == kind && k.character == c) {
                // Key cells are relative to the panel, so its top is added to y. The tap lands in
                // the middle of the cell: a cell from 20 to 40 is hit at 30.
                int x = (k.cell.left + k.cell.right) / 2, y = platform::INPUT_PANEL_TOP + (k.cell.top + k.cell.bottom) / 2;
                platform::stylusDown(x, y);
                platform::stylusUp(x, y);
                platform::pumpPending();
                return;
            }
        }
        ADD_FAILURE() << "no such key";
    };
    tapKey(u'q', platform::PanelKey::Kind::Character);
    // Shift applies to the next key alone: 'a' is looked up in lower case but typed as 'A', and
    // the backslash after it comes unshifted.
    tapKey(0, platform::PanelKey::Kind::Shift);
    tapKey(u'a', platform::PanelKey::Kind::Character);
    tapKey(u'\\', platform::PanelKey::Kind::Character);
    tapKey(0, platform::PanelKey::Kind::Backspace);
    std::u16string typed;
    for (const Seen& s : recorder().of(edit, WM_CHAR)) typed.push_back(static_cast<char16_t>(s.wParam));
    EXPECT_EQ(typed, u"qA\\\b");
    EXPECT_EQ(GetFocus(), edit);  // the panel never takes the focus
    EXPECT_TRUE(recorder().of(top, WM_ACTIVATE).empty());
    SipShowIM(SIPF_OFF);
    SipGetInfo(&info);
    EXPECT_EQ(info.fdwFlags, SIPF_OFF);
    // Too small for the structure, so the call is refused.
    info.cbSize = 4;
    EXPECT_FALSE(SipGetInfo(&info));
}

TEST_F(Shell, TaskBarShowsAboveTheWindowUntilHidden) {
    HWND top = makeTopLevel(0, 0, 240, 320, WS_VISIBLE);
    ASSERT_TRUE(SHFullScreen(top, SHFS_SHOWTASKBAR | SHFS_SHOWSTARTICON));
    platform::pumpPending();
    EXPECT_TRUE(platform::shellBars().taskBar);
    EXPECT_EQ(screenAt(100, 20), RGB(0, 0, 128));
    EXPECT_EQ(screenAt(7, 7), RGB(224, 32, 32));  // the start flag
    // Without this, a WM_PAINT from showing the window would satisfy the last check.
    recorder().clear();
    ASSERT_TRUE(SHFullScreen(top, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON));
    platform::pumpPending();
    EXPECT_FALSE(platform::shellBars().taskBar);
    EXPECT_FALSE(platform::shellBars().sipButton);
    EXPECT_FALSE(recorder().of(top, WM_PAINT).empty());  // the window repaints what the bar covered
}

}  // namespace
}  // namespace windowing_test
