/*
 * Drives windows through activation, focus changes, stylus strokes and key presses, and checks
 * which window gets which message and in what order. Each test builds its windows with the
 * fixture's helpers, brings them into a known state, clears the shared recorder, acts, and then
 * reads the record back. Activation and focus changes are checked straight after the call that
 * causes them, while stylus and key input is read only after pumpPending() has delivered it.
 */
#include <gtest/gtest.h>

#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/window_pos.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

using Focus = WindowTest;

// Keeps the order of the record and drops everything but activation and focus messages, so a test
// can demand that the focus stayed put while other messages, such as those of a move or resize,
// may still come.
std::vector<UINT> focusTrail(const std::vector<Seen>& seen) {
    std::vector<UINT> out;
    for (const Seen& s : seen) {
        if (s.message == WM_ACTIVATE || s.message == WM_SETFOCUS || s.message == WM_KILLFOCUS) out.push_back(s.message);
    }
    return out;
}

TEST_F(Focus, ActivationTellsBothWindowsAndGivesTheFocus) {
    HWND first = makeTopLevel(0, 0, 240, 320, 0);
    HWND second = makeTopLevel(0, 26, 240, 268, 0);
    SetForegroundWindow(first);
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    // Creation and the first activation have filled the record; without this, index 0 below would
    // not be the first message of the switch.
    recorder().clear();

    SetForegroundWindow(second);
    auto all = recorder().all();
    // The four entries read below must exist, hence ASSERT. More may follow them, so the count is
    // a lower bound.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0].hwnd, first);
    EXPECT_EQ(all[0].message, WM_ACTIVATE);
    // The low word of WM_ACTIVATE's wParam holds the state, the high word the minimized flag, so
    // only the low word is compared. lParam names the window on the other side of the switch.
    EXPECT_EQ(LOWORD(all[0].wParam), WA_INACTIVE);
    EXPECT_EQ(all[0].lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(all[1].hwnd, second);
    EXPECT_EQ(all[1].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(all[1].wParam), WA_ACTIVE);
    EXPECT_EQ(all[1].lParam, reinterpret_cast<LPARAM>(first));
    // The focus changes hands only after both windows have heard of the activation, and the loser
    // hears of it before the winner.
    EXPECT_EQ(all[2].hwnd, first);
    EXPECT_EQ(all[2].message, WM_KILLFOCUS);
    EXPECT_EQ(all[3].hwnd, second);
    EXPECT_EQ(all[3].message, WM_SETFOCUS);
    EXPECT_EQ(all[3].wParam, reinterpret_cast<WPARAM>(first));

    recorder().clear();
    SetForegroundWindow(second);  // already active: nothing
    EXPECT_TRUE(recorder().all().empty());
}

TEST_F(Focus, FocusMovesBetweenChildrenWithKillThenSet) {
    HWND top = makeTopLevel();
    HWND a = makeChild(top, 1, 0, 0, 10, 10);
    HWND b = makeChild(top, 2, 20, 0, 10, 10);
    SetForegroundWindow(top);
    // Gives a the focus before the record is cleared, so that the next SetFocus has an owner to
    // take it from and return.
    SetFocus(a);
    recorder().clear();
    EXPECT_EQ(SetFocus(b), a);
    auto all = recorder().all();
    // An exact count: both children belong to the active top-level window, so no WM_ACTIVATE may
    // join the two focus messages.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].hwnd, a);
    EXPECT_EQ(all[0].message, WM_KILLFOCUS);
    EXPECT_EQ(all[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(all[1].hwnd, b);
    EXPECT_EQ(all[1].message, WM_SETFOCUS);
    EXPECT_EQ(all[1].wParam, reinterpret_cast<WPARAM>(a));
    // Hiding the focused child hands the focus to its parent.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(Focus, ActivatingAgainDoesNotMoveTheFocusOutOfAChild) {
    HWND top = makeTopLevel();
    HWND child = makeChild(top, 1, 0, 0, 10, 10);
    HWND other = makeTopLevel(0, 0, 50, 50, 0);
    SetForegroundWindow(top);
    SetFocus(child);
    SetForegroundWindow(other);
    SetForegroundWindow(top);
    EXPECT_EQ(GetFocus(), top);  // default handling focuses the window itself, as the platform does
    // The way through the other window has moved the focus to top, so it has to be put back into
    // the child before the case under test.
    SetFocus(child);
    recorder().clear();
    // SWP_NOACTIVATE is absent, so this call may activate top. As top is active already, that must
    // not run the default handling that would pull the focus out of the child.
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 240, 320, SWP_SHOWWINDOW);
    EXPECT_TRUE(focusTrail(recorder().all()).empty());
    EXPECT_EQ(GetFocus(), child);
}

TEST_F(Focus, StylusGoesToTheWindowUnderItAndStaysCaptured) {
    HWND top = makeTopLevel();
    // The child covers rows 97 to 286. Its messages carry client coordinates, so screen row 150
    // arrives as 150 - 97 = 53, row 300 as 203 and row 310 as 213; x is unchanged because the
    // child starts at column 0.
    HWND child = makeChild(top, 1, 0, 97, 238, 190);
    SetForegroundWindow(top);
    platform::pumpPending();
    recorder().clear();
    platform::stylusDown(100, 150);
    platform::stylusMove(100, 300);  // leaves the child: still its message
    platform::stylusUp(110, 310);
    // Row 40 lies above the child. That this tap reaches top shows that the capture ended when the
    // stylus was lifted.
    platform::stylusDown(20, 40);
    platform::stylusUp(20, 40);
    platform::pumpPending();
    auto c = recorder().of(child);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(c[0].lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(c[0].lParam), 53);
    EXPECT_EQ(c[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_Y_LPARAM(c[1].lParam), 203);
    EXPECT_EQ(c[2].message, WM_LBUTTONUP);
    EXPECT_EQ(GET_X_LPARAM(c[2].lParam), 110);
    EXPECT_EQ(GET_Y_LPARAM(c[2].lParam), 213);
    auto t = recorder().of(top);
    // Just the second tap: nothing of the first stroke may leak to the parent, even where it ran
    // below the child.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(t[0].lParam, MAKELPARAM(20, 40));
}

TEST_F(Focus, TapOnAnInactiveWindowActivatesItFirst) {
    HWND back = makeTopLevel(0, 0, 240, 320, 0);
    HWND front = makeTopLevel(0, 0, 240, 100, 0);
    ShowWindow(back, SW_SHOW);
    // Puts front on top of back without activating it, which gives the case needed here: the
    // window under the stylus is not the active one.
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(GetForegroundWindow(), back);
    platform::pumpPending();
    recorder().clear();
    platform::stylusDown(50, 50);
    platform::stylusUp(50, 50);
    platform::pumpPending();
    auto f = recorder().of(front);
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0].message, WM_ACTIVATE);
    // WA_CLICKACTIVE tells an activation by tap from one by a call, which reports WA_ACTIVE.
    EXPECT_EQ(LOWORD(f[0].wParam), WA_CLICKACTIVE);
    // The activating tap is not used up by the activation; the window gets it as a button press
    // too.
    auto downs = recorder().of(front, WM_LBUTTONDOWN);
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(GetForegroundWindow(), front);
}

TEST_F(Focus, KeysGoToTheFocusAndButtonsToTheMainWindow) {
    HWND top = makeTopLevel();
    HWND child = makeChild(top, 1, 0, 0, 10, 10);
    SetForegroundWindow(top);
    SetFocus(child);
    recorder().clear();
    platform::pressKey(VK_LEFT);
    platform::pressHardwareButton(VK_APP3);
    platform::typeCharacter(u'x');
    platform::pumpPending();
    auto keys = recorder().of(child, WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, VK_LEFT);
    auto chars = recorder().of(child, WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, u'x');
    // The hotkey follows the platform's main window and not the focus, so the window is asked for
    // here instead of being taken to be top.
    HWND main = platform::mainWindow();
    auto hot = recorder().of(main, WM_HOTKEY);
    ASSERT_EQ(hot.size(), 1u);
    // WM_HOTKEY carries the virtual key in the high word of lParam and the modifiers in the low
    // word.
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(hot[0].lParam)), VK_APP3);
    // Takes the focus away without changing the active window, so top is still there to receive
    // the next key.
    SetFocus(nullptr);
    recorder().clear();
    platform::pressKey(VK_F23);  // no focus: the active window gets the key
    platform::pumpPending();
    EXPECT_EQ(recorder().of(top, WM_KEYDOWN).size(), 1u);
}

TEST_F(Focus, DisabledWindowGetsNoStylusAndLosesTheFocus) {
    HWND top = makeTopLevel();
    HWND child = makeChild(top, 1, 0, 97, 238, 186);
    SetForegroundWindow(top);
    SetFocus(child);
    EnableWindow(child, FALSE);
    EXPECT_EQ(GetFocus(), top);
    platform::pumpPending();
    recorder().clear();
    // Row 150 is inside the disabled child, which covers rows 97 to 282.
    platform::stylusDown(50, 150);
    platform::stylusUp(50, 150);
    platform::pumpPending();
    EXPECT_TRUE(recorder().of(child, WM_LBUTTONDOWN).empty());
    // The tap is dropped altogether and not handed on to the parent.
    EXPECT_TRUE(recorder().of(top, WM_LBUTTONDOWN).empty());
    EnableWindow(child, TRUE);
}

TEST_F(Focus, DestroyingTheActiveWindowActivatesTheNextOne) {
    HWND first = makeTopLevel();
    HWND second = makeTopLevel(0, 0, 100, 100);
    SetForegroundWindow(second);
    recorder().clear();
    DestroyWindow(second);
    EXPECT_EQ(GetForegroundWindow(), first);
    auto a = recorder().of(first, WM_ACTIVATE);
    ASSERT_EQ(a.size(), 1u);
    // WA_ACTIVE and not WA_CLICKACTIVE, since no tap was involved.
    EXPECT_EQ(LOWORD(a[0].wParam), WA_ACTIVE);
    EXPECT_FALSE(IsWindow(second));
    // The record goes by handle value, so it can still be asked about a window that no longer
    // exists.
    EXPECT_EQ(recorder().of(second, WM_DESTROY).size(), 1u);
}

}  // namespace
}  // namespace windowing_test
