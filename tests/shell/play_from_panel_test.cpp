// The program as start-up connects it: a tap on play reaches the player thread, which plays
// the storage card's track into the WAV file.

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

}  // namespace
}  // namespace shell_test
