#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// Waits (at most ten seconds) until the file at `path` holds `bytes`.
bool growsTo(const fs::path& path, uintmax_t bytes) {
    auto written = [&] {
        std::error_code missing;
        auto size = fs::file_size(path, missing);
        return missing ? 0 : size;
    };
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (written() < bytes && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return written() >= bytes;
}

TEST_F(ProgramTest, AKillOfAPlayingPlayerLeavesAWholeHiveAndWavFile) {
    fs::path card = folder / "card";
    writeLongTrack(card);
    std::ofstream(script) << "tap 119 300\nwait 3600000\n";
    fs::path wav = folder / "out.wav";
    bool signalled = false;
    // Paced by the platform clock at five times real time: the track lasts over six seconds, so
    // that the kill comes while it plays however busy the machine is.
    const std::vector<std::string> options = {"--time-scale", "5", "--audio", "wav:" + wav.string(), "--card",
                                              "Storage Card=" + card.string()};
    ProgramRun run = runPlayer(options, {}, [&](int pid) {
        growsTo(wav, 200000);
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

// Links that lead back up, in the device root and on the card, used to send the start-up scan
// round for ever. Now the player starts, plays the card's track and closes on SIGTERM.
TEST_F(ProgramTest, SymbolicLinkLoopsInTheRootAndOnACardStallNeitherTheStartNorTheClose) {
    fs::path card = folder / "card";
    writeLongTrack(card);
    fs::create_directories(root);
    for (const fs::path& base : {root, card}) {
        fs::create_directory_symlink(".", base / "a");
        fs::create_directory_symlink(".", base / "b");
    }
    fs::create_directory_symlink(root, card / "device");  // from the card into the root, which holds the card
    std::ofstream(script) << "tap 119 300\nwait 3600000\n";
    fs::path wav = folder / "out.wav";
    bool playing = false;
    ProgramRun run = runPlayer({"--audio", "wav:" + wav.string(), "--card", "Storage Card=" + card.string()}, {}, [&](int pid) {
        playing = growsTo(wav, 200000);
        kill(pid, SIGTERM);
    });
    EXPECT_TRUE(playing) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(readFile(root / "Zu_excpt.txt").find("\r\nlast played:\r\n<\\Storage Card\\a1.mp3>\r\n"), std::string::npos)
        << readFile(root / "Zu_excpt.txt");
}

}  // namespace
}  // namespace shell_test
