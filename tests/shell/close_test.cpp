#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/shell/program_fixture.h"
#include "tests/support/wav_reader.h"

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

TEST_F(ProgramTest, AKillOfAPlayingPlayerLeavesAWholeHiveAndWavFile) {
    fs::path card = folder / "card";
    fs::create_directories(card);
    {
        std::ifstream tone(fs::path(ORVIX_VECTOR_DIR) / "l3-sin1k0db.bit", std::ios::binary);
        std::string one((std::istreambuf_iterator<char>(tone)), std::istreambuf_iterator<char>());
        std::ofstream out(card / "a1.mp3", std::ios::binary);
        for (int i = 0; i < 4; ++i) out << one;  // half a minute of sound
    }
    std::ofstream(script) << "tap 119 300\nwait 3600000\n";
    fs::path wav = folder / "out.wav";
    bool signalled = false;
    // Paced by the platform clock at five times real time: the track lasts over six seconds, so
    // that the kill comes while it plays however busy the machine is.
    const std::vector<std::string> options = {"--time-scale", "5", "--audio", "wav:" + wav.string(), "--card",
                                              "Storage Card=" + card.string()};
    ProgramRun run = runPlayer(options, {}, [&](int pid) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto written = [&] {
            std::error_code missing;
            auto size = fs::file_size(wav, missing);
            return missing ? 0 : size;
        };
        while (written() < 200000 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        signalled = kill(pid, SIGTERM) == 0;
    });
    ASSERT_TRUE(signalled);
    EXPECT_EQ(run.status, 0) << run.errors;

    WavContents played = readWav(wav.string());
    EXPECT_TRUE(played.valid);
    EXPECT_EQ(played.dataSize, played.data.size());  // the header counts every byte behind it
    EXPECT_EQ(played.data.size() % played.blockAlign, 0u);
    EXPECT_GE(played.data.size(), 200000u - 44);
    EXPECT_LT(played.data.size(), 4u * 318 * 1152 * 4);  // the close cut the track short
    std::string saved = readFile(hive);
    EXPECT_EQ(saved.rfind("Windows Registry Editor Version 5.00", 0), 0u);
    EXPECT_NE(saved.find("\"z\"=dword:00000008"), std::string::npos);
    EXPECT_NE(readFile(root / "Zu_excpt.txt").find("\r\nlast played:\r\n<\\Storage Card\\a1.mp3>\r\n"), std::string::npos);
}

}  // namespace
}  // namespace shell_test
