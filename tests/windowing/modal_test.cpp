/*
 * Tests popup menus and message boxes, whose calls block until they are answered. Such a call
 * usually runs on a second thread while the test thread waits in settle, sends stylus taps or
 * keys, then joins and checks the result. Results start at -1 in an atomic, a value these calls do
 * not return here, so a call still waiting can be told from one that ended with 0. The menu or box
 * must be up and its thread idle before input is sent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/gdi/surface.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

// Waits (real time, bounded) until `ready` holds and every thread with windows is idle.
bool settle(const std::function<bool()>& ready) {
    for (int i = 0; i < 4000; ++i) {
        if (ready() && platform::allThreadsIdle()) return true;
        Sleep(1);
    }
    return false;
}

// Presses and lifts at the middle of the rectangle, well away from its frame.
void tapAt(const RECT& r) {
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    platform::stylusDown(x, y);
    platform::stylusUp(x, y);
}

// Positions 0 to 3 hold identifiers 1, a separator, 7 (checked) and 8; the tests below rely on
// both numberings. The caller destroys the menu.
HMENU listMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 1, u"Locate current");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING | MF_CHECKED, 7, u"Play sequence");
    AppendMenuW(m, MF_STRING, 8, u"Play random");
    return m;
}

// Runs a menu on a thread of its own, as a program's UI thread would.
struct MenuRun {
    // Declared before thread so that it is initialised first: members are set up in order of
    // declaration, and the new thread may write here at once.
    std::atomic<int> result{-1};
    std::thread thread;
    MenuRun(HMENU m, UINT flags, int x, int y, HWND owner = nullptr)
        : thread([this, m, flags, x, y, owner] { result = TrackPopupMenu(m, flags, x, y, 0, owner, nullptr); }) {}
    // Joins before reading, so the value is the menu's final result. It has to be called once for
    // each run, as a joinable std::thread may not be destroyed.
    int finish() {
        thread.join();
        return result;
    }
};

TEST(PopupMenu, ItemsAreEditedByIdentifierOrPosition) {
    HMENU m = listMenu();
    EXPECT_EQ(GetMenuItemCount(m), 4);
    // CheckMenuItem returns the state before the change. Item 7 was checked; position 3, which is
    // item 8, was not, and is checked by the second call, as the third one reports. An unknown
    // item gives 0xFFFFFFFF.
    EXPECT_EQ(CheckMenuItem(m, 7, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m, 3, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(m, 8, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
    // From the last position to the first, because each removal moves the items after it down by
    // one.
    for (int i = 3; i >= 0; --i) EXPECT_TRUE(RemoveMenu(m, static_cast<UINT>(i), MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(m), 0);
    EXPECT_FALSE(RemoveMenu(m, 0, MF_BYPOSITION));
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST(PopupMenu, TapOnAnItemReturnsItsIdentifierAndTheMenuSitsByTheAlignment) {
    HMENU m = listMenu();
    MenuRun run(m, TPM_RETURNCMD | TPM_BOTTOMALIGN, 10, 250);
    RECT item{};
    ASSERT_TRUE(settle([&] { return platform::shownMenuItemRect(3, &item); }));
    // With TPM_BOTTOMALIGN y = 250 is the menu's bottom edge, and a frame one pixel wide leaves
    // the last item ending at 249.
    EXPECT_EQ(item.bottom, 250 - 1);  // the last item ends above the frame at the bottom edge
    EXPECT_GE(item.left, 10);
    RECT separator{};
    // A separator cannot be chosen and reports no rectangle. Position 2, the item after it,
    // carries identifier 7.
    EXPECT_FALSE(platform::shownMenuItemRect(1, &separator));
    ASSERT_TRUE(platform::shownMenuItemRect(2, &item));
    tapAt(item);
    EXPECT_EQ(run.finish(), 7);
    EXPECT_FALSE(platform::shownMenuItemRect(2, &item));
    DestroyMenu(m);
}

TEST(PopupMenu, RightAlignedMenuEndsAtTheGivenXAndStaysOnTheScreen) {
    HMENU m = listMenu();
    // x = 400 is past the right edge and y = 30 leaves too little room above, so the menu is moved
    // back onto the screen, its items one pixel inside the top and right edges.
    MenuRun run(m, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTALIGN, 400, 30);
    RECT item{};
    ASSERT_TRUE(settle([&] { return platform::shownMenuItemRect(0, &item); }));
    EXPECT_EQ(item.right, SCREEN_WIDTH - 1);
    EXPECT_EQ(item.top, 1);
    platform::pressKey(VK_ESCAPE);
    EXPECT_EQ(run.finish(), 0);
    DestroyMenu(m);
}

TEST(PopupMenu, KeysMoveOverSeparatorsAndChoose) {
    HMENU m = listMenu();
    MenuRun run(m, TPM_RETURNCMD, 20, 20);
    RECT item{};
    ASSERT_TRUE(settle([&] { return platform::shownMenuItemRect(0, &item); }));
    // The first Down marks position 0, the second steps over the separator to 2, the third reaches
    // 3, whose identifier is 8.
    platform::pressKey(VK_DOWN);
    platform::pressKey(VK_DOWN);
    platform::pressKey(VK_DOWN);
    platform::pressKey(VK_F23);
    EXPECT_EQ(run.finish(), 8);
    DestroyMenu(m);
}

TEST(PopupMenu, LiftOfTheOpeningPressChoosesNothingAndATapOutsideCloses) {
    HMENU m = listMenu();
    platform::stylusDown(30, 30);  // the tap-and-hold that opens the menu
    MenuRun run(m, TPM_RETURNCMD, 20, 20);
    RECT item{};
    ASSERT_TRUE(settle([&] { return platform::shownMenuItemRect(0, &item); }));
    platform::stylusUp(30, 30);  // lands on the first item, yet the menu stays
    // The condition holds at once, so this only waits for the menu's thread to have dealt with the
    // lift.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_TRUE(platform::shownMenuItemRect(0, &item));
    // Well outside the menu: this closes it with the result 0.
    platform::stylusDown(200, 300);
    platform::stylusUp(200, 300);
    EXPECT_EQ(run.finish(), 0);
    DestroyMenu(m);
}

TEST(PopupMenu, WithoutReturnCommandTheChoiceIsPostedAsACommand) {
    registerTestClass();
    HWND owner = nullptr;
    std::atomic<int> result{-1};
    std::atomic<WPARAM> command{0};
    HMENU m = listMenu();
    std::thread ui([&] {
        // Created on the thread that runs the menu, since posted messages go to the queue of the
        // window's own thread, and only that thread may destroy the window.
        owner = CreateWindowExW(0, testClass, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        result = TrackPopupMenu(m, TPM_LEFTALIGN, 20, 20, 0, owner, nullptr);
        MSG msg;
        // The choice has been posted by the time TrackPopupMenu returns, so emptying the queue
        // once is enough to find it.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_COMMAND) command = msg.wParam;
        }
        DestroyWindow(owner);
    });
    RECT item{};
    ASSERT_TRUE(settle([&] { return platform::shownMenuItemRect(0, &item); }));
    tapAt(item);
    ui.join();
    // Without TPM_RETURNCMD the result only tells success; the identifier is in the low word of
    // the command's wParam.
    EXPECT_EQ(result.load(), TRUE);
    EXPECT_EQ(LOWORD(command.load()), 1);
    DestroyMenu(m);
}

COLORREF screenAt(int x, int y) {
    auto& s = *platform::screenSurface();
    // Windows draw from other threads, so the surface's lock is held while the pixel is read and
    // converted.
    std::lock_guard guard(s.lock);
    return platform::colourFromPixel(s.at(x, y));
}

TEST(MessageBox, IsDrawnRecordedAndDismissedByATapOnOk) {
    platform::clearShownMessageBoxes();
    std::atomic<int> result{-1};
    std::thread ui([&] {
        result = MessageBoxW(nullptr, u"rc=5 [0x5]\n\nMissing font?", u"Cannot create instance", MB_OK);
    });
    RECT ok{};
    ASSERT_TRUE(settle([&] { return platform::shownMessageBoxButton(&ok); }));
    auto shown = platform::shownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"Cannot create instance");
    EXPECT_EQ(shown[0].text, u"rc=5 [0x5]\n\nMissing font?");
    // The OK button's frame and the caption bar are on the screen.
    EXPECT_EQ(screenAt((ok.left + ok.right) / 2, ok.top), RGB(0, 0, 0));
    bool captionBar = false;
    // Looks down the column x = 120 above the button for the caption's dark blue, so the test does
    // not depend on the box's exact height.
    for (int y = 0; y < ok.top && !captionBar; ++y) captionBar = screenAt(120, y) == RGB(0, 0, 128);
    EXPECT_TRUE(captionBar);
    platform::stylusDown(ok.left - 20, ok.top - 30);  // not on the button: nothing
    platform::stylusUp(ok.left - 20, ok.top - 30);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(result.load(), -1);
    tapAt(ok);
    ui.join();
    EXPECT_EQ(result.load(), IDOK);
    EXPECT_FALSE(platform::shownMessageBoxButton(&ok));
}

TEST(MessageBox, KeysAndTheTestApiDismissIt) {
    std::atomic<int> first{-1}, second{-1};
    std::thread ui([&] {
        first = MessageBoxW(nullptr, u"The path is too long", u"Orvix: SAVELST stopped", MB_ICONINFORMATION);
        second = MessageBoxW(nullptr, u"x", u"Varnik: level=92", MB_ICONSTOP);
    });
    RECT ok{};
    ASSERT_TRUE(settle([&] { return platform::shownMessageBoxButton(&ok); }));
    platform::pressKey(VK_F23);
    // Waiting for first to be IDOK makes sure the button found belongs to the second box and not
    // to the one just answered.
    ASSERT_TRUE(settle([&] { return second.load() == -1 && platform::shownMessageBoxButton(&ok) && first == IDOK; }));
    EXPECT_TRUE(platform::dismissMessageBox());
    ui.join();
    EXPECT_EQ(second.load(), IDOK);
    // With no box up there is nothing to dismiss, and the call says so.
    EXPECT_FALSE(platform::dismissMessageBox());
}

// A box raised during a piece of work that shows the wait cursor: no hourglass over the box,
// the hourglass again once it is answered.
TEST(MessageBox, ShowsNoWaitCursorWhileItIsUp) {
    std::atomic<bool> waitingAgain{false};
    std::thread ui([&] {
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        MessageBoxW(nullptr, u"The path is too long", u"Orvix: SAVELST stopped", MB_ICONINFORMATION);
        // Read on the thread that set the wait cursor, after the answer but before the old cursor
        // is put back.
        waitingAgain = platform::waitCursorShown();
        SetCursor(old);
    });
    RECT ok{};
    ASSERT_TRUE(settle([&] { return platform::shownMessageBoxButton(&ok); }));
    EXPECT_FALSE(platform::waitCursorShown());
    EXPECT_TRUE(platform::dismissMessageBox());
    ui.join();
    EXPECT_TRUE(waitingAgain.load());
}

TEST(MessageBox, PresetAnswerRecordsWithoutWaitingAndOtherButtonsAreRefused) {
    platform::clearShownMessageBoxes();
    // With an answer preset, MessageBoxW records the box and returns at once, so it can be called
    // on the test thread without blocking it.
    platform::setMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, u"Orvix", u"Can't execute view, rc=2", MB_ICONEXCLAMATION), IDOK);
    // Takes the preset back, so that it does not answer boxes in later tests.
    platform::setMessageBoxAnswer(0);
    auto shown = platform::shownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, MB_ICONEXCLAMATION);
    // Button sets other than a single OK are refused with 0 and an error code, without waiting for
    // an answer.
    EXPECT_EQ(MessageBoxW(nullptr, u"?", u"?", 1 /* OK and Cancel */), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace windowing_test
