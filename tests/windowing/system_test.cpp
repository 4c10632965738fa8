/*
 * Checks system parameters, the wait cursor and basic window services, each by setting a value and
 * reading it back or by provoking a refusal and reading the last error. The parameter and cursor
 * tests need no window and change process-wide settings, most of which they put back themselves.
 * The window tests run on WindowTest, whose recorder shows which messages reached a window.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/headless/headless.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"
#include "platform/user/cursor.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

TEST(SystemParameters, OemInfoComesFromTheOptionAndIsCutToTheBuffer) {
    platform::setOemInfo(u"HP iPAQ h3850");
    WCHAR buffer[128];
    // The size is in bytes, not characters.
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
    EXPECT_EQ(std::u16string(buffer), u"HP iPAQ h3850");
    WCHAR small[5];
    // Five 2-byte characters make 10 bytes: four characters of the text and the terminator fit.
    // The call fails but still fills the buffer.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof small, small, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), u"HP i");  // never past the buffer, always terminated
    // With size 0 there is no room even for a terminator. The line after it passes an action the
    // call does not know.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 0, buffer, 0));
    EXPECT_FALSE(SystemParametersInfoW(4242, 0, nullptr, 0));
}

TEST(SystemParameters, BatteryIdleTimeOutKeepsWhatIsSet) {
    DWORD saved = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &saved, 0));
    // Setting takes the value itself as the second argument, while reading writes through the
    // pointer.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, 7200, nullptr, 0));
    DWORD now = 0;
    SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &now, 0);
    EXPECT_EQ(now, 7200u);
    // A null pointer is accepted when reading, and nothing is returned.
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, nullptr, 0));
    SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, saved, nullptr, 0);
    // The count runs on for the whole process, so only the difference is checked.
    unsigned before = platform::idleTimerResetCount();
    SystemIdleTimerReset();
    SystemIdleTimerReset();
    EXPECT_EQ(platform::idleTimerResetCount(), before + 2);
}

TEST(Cursor, WaitCursorShowsAnHourglassUntilRestored) {
    HDC dc = GetDC(nullptr);
    RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
    // A known colour over the whole screen makes both the hourglass and its removal visible in a
    // single pixel.
    FillRect(dc, &all, b);
    DeleteObject(b);
    ReleaseDC(nullptr, dc);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    HCURSOR old = SetCursor(wait);
    EXPECT_TRUE(platform::waitCursorShown());
    // shownPixel includes the cursor and pixel does not. Reading the same point through both
    // proves that the hourglass leaves the screen's own content unchanged.
    EXPECT_EQ(platform::headless::shownPixel(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 - 10), RGB(0, 0, 0));  // its top edge
    EXPECT_EQ(platform::headless::pixel(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 - 10), RGB(0, 128, 0));  // drawn over, not in
    // SetCursor returns the cursor it replaces, so this restores the old one and confirms that
    // `wait` was current.
    EXPECT_EQ(SetCursor(old), wait);
    EXPECT_FALSE(platform::waitCursorShown());
    EXPECT_EQ(platform::headless::shownPixel(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 - 10), RGB(0, 128, 0));
}

using Windows = WindowTest;

TEST_F(Windows, ClassesTextIdentifiersAndWindowLongs) {
    WNDCLASSW again{};
    again.lpfnWndProc = DefWindowProcW;
    again.lpszClassName = u"testwindow";  // names are compared without case
    EXPECT_EQ(RegisterClassW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A child window needs a parent.
    EXPECT_EQ(CreateWindowExW(0, testClass, u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);

    HWND top = makeTopLevel(0, 0, 240, 320, 0);
    HWND child = makeChild(top, 5151, 0, 97, 238, 190, 0);
    // The child has the same class, but FindWindowW looks only at top-level windows. This one is
    // found although it was created without WS_VISIBLE.
    EXPECT_EQ(FindWindowW(u"TESTWINDOW", nullptr), top);
    // Both class and title must match when both are given; a null leaves that one out.
    EXPECT_EQ(FindWindowW(testClass, u"nothing like it"), nullptr);
    EXPECT_EQ(GetDlgItem(top, 5151), child);
    EXPECT_EQ(GetDlgCtrlID(child), 5151);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);

    ASSERT_TRUE(SetWindowTextW(top, u"Orvix v3.52.3.18"));
    WCHAR text[8];
    // The count of 8 includes the terminator, so 7 of the 16 characters are copied, and the result
    // leaves the terminator out.
    EXPECT_EQ(GetWindowTextW(top, text, 8), 7);
    EXPECT_EQ(std::u16string(text), u"Orvix v");
    EXPECT_EQ(GetWindowTextLengthW(top), 16);
    EXPECT_EQ(FindWindowW(nullptr, u"Orvix v3.52.3.18"), top);

    // The result is the previous value, 0 for a new window.
    EXPECT_EQ(SetWindowLongW(child, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongW(child, GWL_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongW(child, GWL_STYLE) & WS_CHILD, static_cast<LONG_PTR>(WS_CHILD));
    // Since 0 can also be a stored value, the last error is what tells a refusal apart.
    EXPECT_EQ(GetWindowLongW(child, 0), 0);  // the class has no extra bytes
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Here 0 means refusal, because success would return the old procedure, which is not null.
    EXPECT_EQ(SetWindowLongW(child, GWL_WNDPROC, 0), 0);  // a window always keeps a procedure
}

TEST_F(Windows, SetRedrawFalseDropsInvalidationUntilTurnedOn) {
    HWND top = makeTopLevel(0, 0, 100, 100, WS_VISIBLE);
    platform::pumpPending();
    // Removes the paint from creating the window, so the counts below cover only the two
    // InvalidateRect calls.
    recorder().clear();
    SendMessageW(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    platform::pumpPending();
    EXPECT_TRUE(recorder().of(top, WM_PAINT).empty());
    SendMessageW(top, WM_SETREDRAW, TRUE, 0);
    // The earlier request was dropped, not postponed, so the test asks again and expects exactly
    // one paint.
    InvalidateRect(top, nullptr, TRUE);
    platform::pumpPending();
    EXPECT_EQ(recorder().of(top, WM_PAINT).size(), 1u);
}

}  // namespace
}  // namespace windowing_test
