// The program as start-up connects it: a tap on play reaches the player thread, which plays
// the storage card's track into the WAV file; a script waits for the player's states.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/shell/program_fixture.h"
#include "tests/support/wav_reader.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, ATapOnPlayPlaysTheCardsTrack) {
    fs::path card = folder / "card";
    fs::create_directories(card);
    fs::copy_file(fs::path(ORVIX_VECTOR_DIR) / "l3-si.bit", card / "a1.mp3");
    // Until the list has played out and playback has stopped, however long the machine takes.
    std::ofstream(script) << "tap 119 300\nwaitfor stopped\nquit\n";
    fs::path wav = folder / "out.wav";
    ProgramRun run = runPlayer({"--audio", "wav-fast:" + wav.string(), "--card", "Storage Card=" + card.string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    WavContents played = readWav(wav.string());
    EXPECT_TRUE(played.valid);
    EXPECT_EQ(played.channels, 1u);
    EXPECT_GE(played.data.size(), 118u * 1152 * 2);  // all 118 frames of the mono track
}

TEST_F(ProgramTest, AScriptWaitsForPlayingAFrameAStopAndIdle) {
    fs::path card = folder / "card";
    writeLongTrack(card);
    std::ofstream(script) << "tap 119 300\nwaitfor playing\nwaitfor frame 40\nkey f3\nwaitfor stopped\n"
                             "waitfor idle\nquit\n";
    fs::path wav = folder / "out.wav";
    // Paced at five times real time: the track would last over six seconds.
    ProgramRun run = runPlayer({"--time-scale", "5", "--audio", "wav:" + wav.string(), "--card", "Storage Card=" + card.string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    WavContents played = readWav(wav.string());
    ASSERT_TRUE(played.valid);
    const size_t frameBytes = 1152 * played.blockAlign;
    EXPECT_GE(played.data.size(), 40 * frameBytes);    // frame 40 was heard before the stop
    EXPECT_LT(played.data.size(), 1272 * frameBytes);  // and the stop came before the end
}

}  // namespace
}  // namespace shell_test
