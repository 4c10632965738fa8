// Runs the orvix-frames program itself, as a person would.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/tagged_files.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;

using orvix::testing::ToolRun;
using orvix::testing::slurp;

class OrvixFrames : public orvix::testing::ToolTest {
protected:
    ToolRun run(const std::string& arguments) { return orvix::testing::runTool(ORVIX_FRAMES_TOOL, arguments, dir); }

    // Gives the path already quoted for the shell. The stream is read where it lies, without a
    // copy in dir, since this program's listing goes to stdout.
    static std::string vector(const std::string& name) {
        return std::string("'") + ORVIX_VECTOR_DIR + "/" + name + ".bit'";
    }

};

// The name is the stream's file name without ".bit", as vector() takes it.
struct VectorCount {
    const char* name;
    int frames;
};

const VectorCount vectorCounts[] = {
    {"M2L3_bitrate_16_all", 476}, {"M2L3_bitrate_22_all", 476}, {"M2L3_compl24", 212}, {"l3-compl", 216},
    {"l3-he_32khz", 150},         {"l3-he_44khz", 410},         {"l3-he_48khz", 150},  {"l3-he_mode-stereo", 100},
    {"l3-hecommon", 30},          {"l3-si", 118},               {"l3-si_block", 64},   {"l3-si_huff", 75},
    {"l3-sin1k0db", 318},         {"l3-test46", 250},
};

// Used with regex_match, so the output must be this one line, its newline included, and nothing
// else. Group 1 is the frame count that the tests read back.
const std::regex summaryLine(
    R"(frames=(\d+) duration=(\d+):(\d\d) vbr=(yes|no) tag=(xing|info|vbri|none) tagframes=(\d+) id3=(\d+)\n)");

TEST_F(OrvixFrames, SummaryCountsTheFramesOfEveryTestStream) {
    for (const VectorCount& v : vectorCounts) {
        SCOPED_TRACE(v.name);
        ToolRun r = run("--summary " + vector(v.name));
        EXPECT_EQ(r.status, 0) << r.err;
        std::smatch m;
        // m refers into r.out, so r has to outlive the use of m[1].
        ASSERT_TRUE(std::regex_match(r.out, m, summaryLine)) << r.out;
        EXPECT_EQ(std::stoi(m[1]), v.frames);
    }
}

TEST_F(OrvixFrames, ListsOneLinePerFrameThenTheSummary) {
    ToolRun r = run(vector("l3-si"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, line, last;
    std::getline(lines, first);
    // Starts at 1 because the first line has already been read. The loop adds one for each further
    // line up to the summary: 1 + 117 = 118.
    int frameLines = 1;
    while (std::getline(lines, line)) {
        if (line.rfind("frames=", 0) == 0) {
            last = line;
            break;
        }
        ++frameLines;
    }
    // The length follows from the other fields: 144 x 64000 / 44100 is 208.98, rounded down to 208
    // for a frame without padding.
    EXPECT_EQ(first, "1 pos=0 bitrate=64 rate=44100 mode=mono crc=no length=208");
    EXPECT_EQ(frameLines, 118);
    // 118 frames x 1152 samples at 44.1 kHz is 3.08 s.
    EXPECT_EQ(last, "frames=118 duration=0:03 vbr=no tag=none tagframes=0 id3=0");
}

// A FIFO and a device named like tracks are refused at once (the run does not hang on them).
TEST_F(OrvixFrames, BadFilesAreNamedAndTheOthersStillListed) {
    std::ofstream(dir / "empty.mp3").close();
    std::ofstream(dir / "text.mp3") << std::string(5000, 'x');
    ASSERT_EQ(mkfifo((dir / "fifo.mp3").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.mp3");
    std::string missing = (dir / "missing.mp3").string();
    // The order matters: the arguments are built in it, and the error lines are matched against it
    // one by one below.
    const char* names[] = {"missing.mp3", "fifo.mp3", "empty.mp3", "zero.mp3", "text.mp3"};
    std::string arguments = "--summary";
    for (const char* name : names) {
        arguments.append(" '").append((dir / name).string()).append("'");
        // Compares pointers, which works because name is copied from this very array. It puts the
        // good stream after empty.mp3, so there are bad files both before and after it.
        if (name == names[2]) arguments.append(" ").append(vector("l3-hecommon"));
    }
    ToolRun r = run(arguments);
    EXPECT_NE(r.status, 0);
    // The space after 30 keeps a count such as 300 from matching.
    EXPECT_NE(r.out.find("frames=30 "), std::string::npos) << r.out;
    std::istringstream errors(r.err);
    std::string line;
    int count = 0;
    while (std::getline(errors, line)) {
        // Stops before names[count] would be read past the array's end, should there be a sixth
        // error line. Too few lines are caught by the check after the loop.
        ASSERT_LT(count, 5) << r.err;
        EXPECT_NE(line.find(names[count]), std::string::npos) << line;
        ++count;
    }
    EXPECT_EQ(count, 5) << r.err;
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::string text = slurp(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // program is run on it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The listing with every frame's position moved back by `shift` bytes.
std::string shifted(const std::string& listing, uint32_t shift) {
    // With a shift of 1000, "2 pos=1208 bitrate=64" becomes "2 pos=208 bitrate=64": the number and
    // the position are rewritten and the suffix is copied. Lines that do not match, such as the
    // summary, pass unchanged, so the two summaries must agree as they stand.
    std::istringstream lines(listing);
    std::string line;
    std::ostringstream out;
    const std::regex position(R"(^(\d+) pos=(\d+) )");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, position)) {
            out << m[1] << " pos=" << std::stoul(m[2]) - shift << " " << m.suffix() << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

TEST_F(OrvixFrames, ACoverPictureAndTrailingTagsLeaveTheFramesAndTheTagAsTheyWere) {
    using namespace orvix::testing::tagged;
    const struct {
        const char* stream;
        const char* vbrTag;
        Id3Shape id3;
        bool trailing;
    } cases[] = {
        {"l3-si", "Info", {3, false, 250000}, false},
        {"M2L3_bitrate_22_all", "Xing", {4, true, 300000}, true},
        {"l3-he_48khz", "Xing", {4, false, 120000}, true},
    };
    // Each case builds two files from the same audio, a VBR tag frame followed by the stream. One
    // holds just that; the other has an ID3v2 tag in front and, where trailing is set, an APE and
    // an ID3v1 tag behind. Their listings may differ in the frame positions alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stream);
        std::vector<uint8_t> stream = bytesOf(std::string(ORVIX_VECTOR_DIR) + "/" + c.stream + ".bit");
        std::smatch m;
        std::string summary = run("--summary " + vector(c.stream)).out;
        ASSERT_TRUE(std::regex_match(summary, m, summaryLine)) << summary;
        // The count comes from the program's own summary of the bare stream, and is then written
        // into the VBR tag.
        uint32_t frames = static_cast<uint32_t>(std::stoul(m[1]));
        // Built once with zeros just to learn its size, because the byte count stored in the real
        // one includes the tag frame itself. This relies on the size being the same whatever the
        // two numbers are.
        size_t tagFrameBytes = vbrTagFrame(stream, c.vbrTag, 0, 0).size();
        std::vector<uint8_t> audio = vbrTagFrame(stream, c.vbrTag, frames, static_cast<uint32_t>(tagFrameBytes + stream.size()));
        append(audio, stream);
        std::vector<uint8_t> back;
        if (c.trailing) {
            back = apeTag(30000);
            append(back, id3v1Tag());
        }
        uint32_t tagBytes = id3v2TagBytes(c.id3);
        // The tag's length is needed before the tag is built, since it is passed the size of the
        // whole file: tag, audio and what trails.
        std::vector<uint8_t> file = id3v2Tag(c.id3, static_cast<uint32_t>(tagBytes + audio.size() + back.size()));
        append(file, audio);
        append(file, back);
        writeFile(dir / "plain.mp3", audio);
        writeFile(dir / "tagged.mp3", file);

        auto list = [&](const char* name) { return run(std::string("'").append((dir / name).string()).append("'")); };
        ToolRun plain = list("plain.mp3");
        ToolRun tagged = list("tagged.mp3");
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(tagged.status, 0) << tagged.err;
        std::ostringstream tag;
        tag << "tag=" << (c.vbrTag[0] == 'X' ? "xing" : "info") << " tagframes=" << frames;
        // Checked on the plain listing alone; the comparison below carries it over to the tagged
        // file.
        EXPECT_NE(plain.out.find(tag.str()), std::string::npos) << plain.out;
        // Everything in front of the audio is the ID3v2 tag, so each frame lies exactly tagBytes
        // further on than in the plain file.
        EXPECT_EQ(shifted(tagged.out, tagBytes), plain.out);
    }
}

TEST_F(OrvixFrames, NoFileIsAUsageError) {
    ToolRun r = run("");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
}

}  // namespace
