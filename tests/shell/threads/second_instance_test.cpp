// Two real processes: this test runs the player's start-up on a thread of its own (the copy
// that is already running) and then starts the player program a second time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/host/script.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/module.h"
#include "platform/kernel/time.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell_library.h"
#include "platform/user/dispatch.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "shell/startup.h"
#include "tests/shell/program_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

LRESULT plainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs this thread's messages until `done` holds or five seconds pass.
template <class Done>
bool pumpUntil(Done done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
        platform::pumpPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST_F(ProgramTest, ASecondStartBringsTheRunningCopyToTheFrontAndEndsWithOne) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    fs::create_directories(folder / "running");
    platform::setDeviceRoot((folder / "running").string());
    platform::setRegistryFile(HKEY_CURRENT_USER, (folder / "running.reg").c_str());
    platform::setTimeScale(50);
    platform::installShellLibrary();

    int runningResult = -1;
    std::thread running([&] { runningResult = WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, 0); });
    HWND panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (panel = FindWindowW(u"Orvix", nullptr)) != nullptr; }));
    ASSERT_TRUE(platform::waitUntilIdle(5000));

    // Another window takes the front.
    WNDCLASSW plain{};
    plain.lpfnWndProc = plainWindow;
    plain.lpszClassName = u"SecondInstanceOther";
    ASSERT_NE(RegisterClassW(&plain), 0);
    HWND other = CreateWindowExW(0, u"SecondInstanceOther", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == other; }));

    ProgramRun second = runPlayer();
    EXPECT_EQ(second.status, 1) << second.errors;
    EXPECT_FALSE(fs::exists(root / "Zu_excpt.txt"));  // it ended before its log
    EXPECT_TRUE(pumpUntil([&] { return GetForegroundWindow() == panel; }));

    PostMessageW(panel, WM_CLOSE, 0, 0);
    pumpUntil([&] { return !IsWindow(panel); });
    running.join();
    EXPECT_EQ(runningResult, 0);
    DestroyWindow(other);
    platform::setTimeScale(1);
    platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace shell_test
