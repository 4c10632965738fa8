/*
 * Checks how window messages find their handlers. A small hand-made table pins down the rules of
 * the dispatcher, then the panel's own table is run against a fallback that records its calls in a
 * shared vector, so each case has to clear that vector first. The later tests send messages to a
 * live panel and look at the effects: the close command, the timer tick, the return of subclassed
 * children's procedures and the control classes that can be created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/player_state.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_dispatch.h"
#include "ui/window/panel_timers.h"

namespace ui_test {
namespace {

struct FallbackCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<FallbackCall> fallbackCalls;
constexpr LRESULT fallbackAnswer = 4242;

// Stands in for the default window procedure: it records the arguments, and its answer differs
// from the 7 and 8 of the handlers, so a result alone tells who answered.
LRESULT countingFallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    fallbackCalls.push_back({window, message, wParam, lParam});
    return fallbackAnswer;
}

LRESULT answersSeven(HWND, UINT, WPARAM, LPARAM) { return 7; }
LRESULT answersEight(HWND, UINT, WPARAM, LPARAM) { return 8; }
LRESULT passesOn(HWND, UINT, WPARAM, LPARAM) { return NOT_HANDLED; }

TEST(DispatchTable, FirstEntryWinsAndNotHandledFallsThroughOnce) {
    // WM_USER stands twice on purpose: a result of 7 shows that the search stops at the first
    // match. WM_USER + 1 has a handler that declines, and WM_USER + 2 is absent; both have to end
    // in one fallback call.
    const MessageEntry table[] = {{WM_USER, answersSeven}, {WM_USER, answersEight}, {WM_USER + 1, passesOn}};
    struct Case {
        UINT message;
        LRESULT result;
        size_t fallbacks;
    } cases[] = {{WM_USER, 7, 0}, {WM_USER + 1, fallbackAnswer, 1}, {WM_USER + 2, fallbackAnswer, 1}};
    for (const Case& c : cases) {
        fallbackCalls.clear();
        EXPECT_EQ(dispatchByTable(table, 3, countingFallback, nullptr, c.message, 11, 22), c.result) << c.message;
        // An ASSERT, because the lines below index the first recorded call and need it to exist.
        ASSERT_EQ(fallbackCalls.size(), c.fallbacks) << c.message;
        if (c.fallbacks) {
            EXPECT_EQ(fallbackCalls[0].message, c.message);
            EXPECT_EQ(fallbackCalls[0].wParam, 11u);
            EXPECT_EQ(fallbackCalls[0].lParam, 22);
        }
    }
}

TEST_F(PanelTest, UnhandledMessagesReachTheDefaultProcedureExactlyOnce) {
    struct Case {
        UINT message;
        WPARAM wParam;
        size_t fallbacks;
    } cases[] = {
        {WM_USER + 77, 0, 1},            // not in the table
        {WM_KEYUP, 0x41, 1},              // not in the table
        {WM_ACTIVATE, WA_ACTIVE, 1},      // handled, then passed on
        {WM_COMMAND, 1, 1},               // no such command
        {WM_CREATE, 0, 0},                // handled
        {0x3FF, 0, 0},                    // the private message: handled
        {WM_TIMER, tickTimer, 0},         // handled
    };
    for (const Case& c : cases) {
        fallbackCalls.clear();
        // Calling the dispatcher directly with the counting fallback keeps DefWindowProcW out of
        // the way, so a handler that passes its message on is counted. The lParam is 0 throughout,
        // which means the WM_CREATE handler gets no creation data here.
        dispatchByTable(panelMessages, panelMessageCount, countingFallback, panel(), c.message, c.wParam, 0);
        ASSERT_EQ(fallbackCalls.size(), c.fallbacks) << std::hex << c.message;
        if (c.fallbacks) {
            EXPECT_EQ(fallbackCalls[0].window, panel());
        }
    }
}

TEST_F(PanelTest, CommandTwoClosesTheWindowAndOtherCommandsDoNothing) {
    SendMessageW(panel(), WM_COMMAND, 1, 0);
    SendMessageW(panel(), WM_COMMAND, 3, 0);
    // Handles whatever the two commands may have posted, so that a delayed close would also show
    // in the check below.
    pump();
    ASSERT_TRUE(IsWindow(panel()));

    platform::setTimeScale(100);  // the close's second for a session to end
    SendMessageW(panel(), WM_COMMAND, closeCommand, 0);
    platform::setTimeScale(1);
    EXPECT_FALSE(IsWindow(panel()));
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    // The close saved the settings.
    EXPECT_TRUE(std::filesystem::exists(device->host("registry.reg")));
}

// Sends 24 ticks per playing state and notes the tick numbers at which the platform's reset
// counter moved. While playing that gives 8, 16 and 24; while stopped the list stays empty.
TEST_F(PanelTest, TickResetsTheIdleTimerEveryEighthTickOnlyWhilePlaying) {
    for (uint32_t playing : {0u, 1u}) {
        player.playing = playing;
        // Both rounds have to start from zero, or the multiples of eight would fall on other tick
        // numbers.
        ui.tickCount = 0;
        std::vector<uint32_t> resetAt;
        for (uint32_t tick = 1; tick <= 24; ++tick) {
            unsigned before = platform::idleTimerResetCount();
            SendMessageW(panel(), WM_TIMER, tickTimer, 0);
            if (platform::idleTimerResetCount() != before) resetAt.push_back(tick);
        }
        EXPECT_EQ(resetAt, playing ? std::vector<uint32_t>({8, 16, 24}) : std::vector<uint32_t>()) << playing;
    }
}

// This procedure and the next behave alike; the test tells them apart by address.
LRESULT childProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(PanelTest, DestructionGivesSubclassedChildrenTheirProceduresBack) {
    WNDCLASSW childClass{};
    childClass.lpfnWndProc = childProcedure;
    childClass.lpszClassName = u"PanelTestChild";
    RegisterClassW(&childClass);  // a second test run in this process finds it registered
    HWND child = CreateWindowExW(0, u"PanelTestChild", u"", WS_CHILD, 0, 100, 10, 10, panel(), nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(subclassChild(child, subclassProcedure), childProcedure);

    // WM_DESTROY is sent as a plain message instead of calling DestroyWindow, so the child still
    // exists and its procedure can be read afterwards.
    SendMessageW(panel(), WM_DESTROY, 0, 0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(child, GWL_WNDPROC)), childProcedure);
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(PanelTest, RegisteringThePanelClassRegistersTheControlsItCarries) {
    // The test registers none of these classes itself, so a creation succeeds just when the class
    // is known already. A failure prints the code of the name's first letter, 83 for both names
    // starting with S.
    for (const char16_t* control : {u"SysListView32", u"SysTreeView32", u"msctls_trackbar32", u"EDIT"}) {
        HWND child = CreateWindowExW(0, control, u"", WS_CHILD, 0, 100, 50, 50, panel(), nullptr, nullptr, nullptr);
        EXPECT_NE(child, nullptr) << static_cast<int>(control[0]);
        if (child) DestroyWindow(child);
    }
}

}  // namespace
}  // namespace ui_test
