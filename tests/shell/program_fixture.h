#pragma once
// Runs the real player program, headless, in a folder of its own: its own device root,
// settings file and runtime folder (where the one-copy lock lives), and a script that closes
// it once it is up.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace shell_test {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player with the usual options, then `extra`, then "--" and `words` when given;
    // `meanwhile` runs beside it with its process id (see runProgram).
    ProgramRun runPlayer(const std::vector<std::string>& extra = {}, const std::vector<std::string>& words = {},
                         const std::function<void(int pid)>& meanwhile = nullptr) const;
    // The player with exactly these arguments.
    ProgramRun runWith(const std::vector<std::string>& arguments, const std::function<void(int pid)>& meanwhile = nullptr) const;

    std::string readFile(const std::filesystem::path& path) const;
    // Half a minute of sound (four copies of a test stream, 1272 frames) as the folder's one
    // track, a1.mp3; the folder is made.
    static void writeLongTrack(const std::filesystem::path& card);
    // The lock the player's one-copy mutex takes on the fixture's root.
    std::filesystem::path instanceLock() const;
    std::vector<std::string> environment() const;

    std::filesystem::path folder, runtime, root, hive, script;
    // The session bus the player sees; by default one that does not exist, so that no test
    // reaches the desktop's own bus.
    std::string busAddress;
};

}  // namespace shell_test
