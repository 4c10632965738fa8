// Two real processes: this test runs the player's start-up on a thread of its own (the copy
// that is already running) and then starts the player program a second time.

#include <gtest/gtest.h>

#include "platform/gdi/escape.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/threads/running_player.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

LRESULT plainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(ProgramTest, ASecondStartBringsTheRunningCopyToTheFrontAndEndsWithOne) {
    RunningPlayer running(folder, runtime);
    HWND panel = running.panel();
    ASSERT_NE(panel, nullptr);

    // Another window takes the front.
    WNDCLASSW plain{};
    plain.lpfnWndProc = plainWindow;
    plain.lpszClassName = u"SecondInstanceOther";
    ASSERT_NE(RegisterClassW(&plain), 0);
    HWND other = CreateWindowExW(0, u"SecondInstanceOther", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == other; }));

    // The same device root, by a link to it.
    fs::create_directory_symlink(running.root, folder / "link");
    std::string log = readFile(running.root / "Zu_excpt.txt");
    ProgramRun second = runPlayer({"--root", (folder / "link").string()});
    EXPECT_EQ(second.status, 1) << second.errors;
    EXPECT_EQ(readFile(running.root / "Zu_excpt.txt"), log);  // it ended before its log
    EXPECT_TRUE(pumpUntil([&] { return GetForegroundWindow() == panel; }));

    PostMessageW(panel, WM_CLOSE, 0, 0);
    pumpUntil([&] { return !IsWindow(panel); });
    EXPECT_EQ(running.result(), 0);
    DestroyWindow(other);
}

TEST_F(ProgramTest, ASecondStartSwitchesTheDisplayOnWhenTheRunningCopyIsAlreadyInFront) {
    RunningPlayer running(folder, runtime);
    HWND panel = running.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == panel; }));
    platform::setDisplayPowered(false);  // the display went dark (its key, the power manager)

    ProgramRun second = runPlayer({"--root", running.root.string()});
    EXPECT_EQ(second.status, 1) << second.errors;
    EXPECT_TRUE(pumpUntil([] { return platform::displayPoweredOn(); }));
    EXPECT_EQ(GetForegroundWindow(), panel);

    PostMessageW(panel, WM_CLOSE, 0, 0);
    pumpUntil([&] { return !IsWindow(panel); });
    EXPECT_EQ(running.result(), 0);
}

TEST_F(ProgramTest, APlayerOnAnotherDeviceRootRunsBesideTheRunningOne) {
    RunningPlayer running(folder, runtime);
    HWND panel = running.panel();
    ASSERT_NE(panel, nullptr);

    ProgramRun beside = runPlayer();  // the fixture's own root, in the same runtime folder
    EXPECT_EQ(beside.status, 0) << beside.errors;
    EXPECT_TRUE(fs::exists(root / "Zu_excpt.txt"));
    EXPECT_TRUE(IsWindow(panel));

    PostMessageW(panel, WM_CLOSE, 0, 0);
    pumpUntil([&] { return !IsWindow(panel); });
    EXPECT_EQ(running.result(), 0);
}

}  // namespace
}  // namespace shell_test
