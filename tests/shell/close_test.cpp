#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/shell/program_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

// Waits (at most ten seconds) until `path` exists.
bool appears(const fs::path& path) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return fs::exists(path);
}

TEST_F(ProgramTest, TerminationSignalsCloseThePlayerAsItsWindowDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        fs::remove(hive);
        fs::remove(folder / "up.png");
        // Up and idle, then a wait far longer than the test: only the signal ends this run.
        std::ofstream(script) << "shot up.png\nwait 3600000\n";
        bool signalled = false;
        ProgramRun run = runPlayer({}, {}, [&](int pid) {
            if (!appears(folder / "up.png")) return;
            signalled = kill(pid, signal) == 0;
        });
        ASSERT_TRUE(signalled) << signal << run.errors;
        EXPECT_EQ(run.status, 0) << signal << run.errors;
        // The close saved the settings: a whole hive with the version value written last.
        std::string saved = readFile(hive);
        EXPECT_EQ(saved.rfind("Windows Registry Editor Version 5.00", 0), 0u) << signal;
        EXPECT_NE(saved.find("\"z\"=dword:00000008"), std::string::npos) << signal;
        EXPECT_EQ(run.errors.find("script"), std::string::npos) << run.errors;
    }
}

}  // namespace
}  // namespace shell_test
