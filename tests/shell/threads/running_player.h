#pragma once
// The player's start-up running on a thread of this test process, as the copy that is already
// running: its own device root, settings file and (the fixture's) runtime folder. As in the
// program, WinMain runs once per process (its window class and mutex stay): ctest runs each test
// in a process of its own; run the binary with --gtest_filter for one test at a time.

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/user/dispatch.h"
#include "platform/user/types.h"

namespace shell_test {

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

class RunningPlayer {
public:
    // Starts WinMain (with a null command line) in `folder` and waits until its panel is up and
    // idle; panel() is null when it did not come up.
    RunningPlayer(const std::filesystem::path& folder, const std::filesystem::path& runtime);
    ~RunningPlayer();

    HWND panel() const { return panel_; }
    // Waits for WinMain to return and gives its result.
    int result();

    std::filesystem::path root;

private:
    std::thread thread_;
    int result_ = -1;
    HWND panel_ = nullptr;
};

}  // namespace shell_test
