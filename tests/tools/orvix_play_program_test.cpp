// Runs the orvix-play program itself: a WAV file that cannot be written fails the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/tool_run.h"
#include "tests/support/wav_reader.h"

namespace {

namespace fs = std::filesystem;
using orvix::testing::ToolRun;

class OrvixPlayProgram : public orvix::testing::ToolTest {};

TEST_F(OrvixPlayProgram, AWavFileThatCannotBeWrittenFailsTheRun) {
    const std::string track = std::string("'") + ORVIX_VECTOR_DIR + "/l3-si.bit'";  // 118 frames, 540 KB of PCM
    const std::string wav = (dir / "out.wav").string();
    struct Case {
        std::string audio;
        unsigned fileLimitBlocks;  // 0: no limit
        int status;
        const char* message;  // on stderr, or "" for none
    } cases[] = {
        {"wav-fast:'" + wav + "'", 0, 0, ""},
        {"wav-fast:'" + wav + "'", 100, 1, "cannot write"},  // the disk fills after 50 KB
        {"wav-fast:/dev/full", 0, 1, "cannot record audio"},  // not even the header fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audio + " limit " + std::to_string(c.fileLimitBlocks));
        fs::remove(wav);
        ToolRun r = orvix::testing::runTool(ORVIX_PLAY_TOOL, "--audio " + c.audio + " " + track, dir, c.fileLimitBlocks);
        EXPECT_EQ(WEXITSTATUS(r.status), c.status) << r.out << r.err;
        if (*c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
    // What did fit stays a valid WAV file: the header counts the audio behind it.
    ToolRun r = orvix::testing::runTool(ORVIX_PLAY_TOOL, "--audio wav-fast:'" + wav + "' " + track, dir, 100);
    WavContents cut = readWav(wav);
    EXPECT_TRUE(cut.valid);
    EXPECT_EQ(cut.dataSize, cut.data.size());
    EXPECT_GT(cut.data.size(), 0u);
    EXPECT_LE(cut.data.size(), 100u * 512 - 44);
}

}  // namespace
