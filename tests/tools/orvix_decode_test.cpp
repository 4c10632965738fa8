// Runs the orvix-decode program itself: its outputs, and that failures leave no output behind.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using orvix::testing::slurp;
using orvix::testing::ToolRun;

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes 22
// 56 00 00 (hex) give 0, 0, 0x56 and then 0x5622, which is 22050. The cast keeps a byte of 0x80 or
// more from being sign-extended over the rest. The caller makes sure that at + bytes lies within
// s.
uint32_t le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes; i-- > 0;) v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

// 'path', built without operator+ chains (they trip a false warning of this compiler).
std::string quoted(const fs::path& path) {
    // The quotes are for the shell that runs the command, so the path itself must hold no single
    // quote.
    std::string s("'");
    s.append(path.string()).append("'");
    return s;
}

std::string args(std::initializer_list<std::string> parts) {
    std::string s;
    for (const auto& p : parts) s.append(p).append(" ");
    return s;
}

class OrvixDecode : public orvix::testing::ToolTest {
protected:
    // The status is what std::system returned, not a plain exit code, so the tests here compare it
    // with 0 alone.
    ToolRun run(const std::string& arguments, unsigned fileLimitBlocks = 0) {
        return orvix::testing::runTool(ORVIX_DECODE_TOOL, arguments, dir, fileLimitBlocks);
    }

    fs::path copyVector(const std::string& name) {
        // The extension is appended with += because / would make it a path component of its own.
        // The copy lies in dir because the program, given no -o, writes its output beside the
        // input.
        fs::path target = dir / name;
        target += ".mp3";
        fs::copy_file(fs::path(ORVIX_VECTOR_DIR) / (name + ".bit"), target);
        return target;
    }

    // Files in the test folder other than the captured output and the inputs given.
    int outputsOtherThan(std::initializer_list<fs::path> keep) {
        int n = 0;
        for (auto& entry : fs::directory_iterator(dir)) {
            auto name = entry.path().filename().string();
            if (name == "stdout" || name == "stderr") continue;
            bool kept = false;
            // Paths are compared as written, without being resolved, so those in keep must be
            // built from dir as the iterator's are.
            for (auto& k : keep) kept |= entry.path() == k;
            n += !kept;
        }
        return n;
    }

};

}  // namespace

TEST_F(OrvixDecode, WritesAWavFileBesideTheInputAndRawPcmOnRequest) {
    fs::path input = copyVector("l3-test46");
    ToolRun wav = run(quoted(input));
    ASSERT_EQ(wav.status, 0) << wav.err;
    EXPECT_NE(wav.err.find("250 frames decoded, 0 dropped as bad"), std::string::npos) << wav.err;
    std::string file = slurp(dir / "l3-test46.wav");
    // The header checks below read up to offset 43, so a shorter file has to stop the test here.
    ASSERT_GT(file.size(), 44u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(file, 22, 2), 2u);  // channels
    EXPECT_EQ(le(file, 24, 4), 22050u);
    // The data size counts what follows the 44-byte header, while the RIFF size leaves out just
    // its own first 8 bytes; the two therefore differ by 36.
    EXPECT_EQ(le(file, 40, 4), file.size() - 44);
    EXPECT_EQ(le(file, 4, 4), file.size() - 8);

    ToolRun raw = run(args({"--raw -o", quoted(dir / "out.pcm"), quoted(input)}));
    ASSERT_EQ(raw.status, 0) << raw.err;
    // The WAV output is the reference for the others: raw output must equal it without the header,
    // and output to "-" must match byte for byte.
    EXPECT_EQ(slurp(dir / "out.pcm"), file.substr(44));
    ToolRun piped = run(args({"--raw -o -", quoted(input)}));
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, file.substr(44));
    ToolRun pipedWav = run(args({"-o -", quoted(input)}));
    EXPECT_EQ(pipedWav.out, file);
}

TEST_F(OrvixDecode, FailuresGiveOneLineAndNoOutputFile) {
    fs::path empty = dir / "empty.mp3", text = dir / "notes.mp3", fifo = dir / "fifo.mp3", zero = dir / "zero.mp3";
    std::ofstream(empty).close();
    std::ofstream(text) << std::string(20000, 'x');
    // Nothing ever writes to this FIFO, so a program that opened it for a blocking read would hang
    // the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    // The copy is made before the cases run and is on the list of files to keep, so it does not
    // count as an output.
    const std::string stream = quoted(copyVector("l3-si"));
    struct Case {
        std::string arguments, message;
        unsigned fileLimitBlocks = 0;
    } cases[] = {
        {quoted(dir / "missing.mp3"), "cannot open"},
        {quoted(fifo), "cannot open"},  // at once: a FIFO is not read
        {quoted(zero), "cannot open"},
        {quoted(empty), "empty file"},
        {quoted(text), "no MPEG audio Layer III frames"},
        {args({"-o", quoted(dir / "no-such-folder" / "x.wav"), stream}), "cannot write"},
        {args({"-o", "/dev/full", stream}), "disk full"},  // every write fails with ENOSPC
        {args({"-o", quoted(dir / "x.wav"), stream}), "write failed", 100},  // the disk fills after 50 KB
    };
    // The cases share one folder, so an output left by one would also show up in those after it.
    // In the last case the program can write 100 x 512 = 51200 bytes before the failure, and that
    // partial file must be gone too.
    for (const auto& c : cases) {
        ToolRun r = run(c.arguments, c.fileLimitBlocks);
        EXPECT_NE(r.status, 0) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(outputsOtherThan({empty, text, fifo, zero, dir / "l3-si.mp3"}), 0) << c.arguments;
    }
    EXPECT_NE(run("").status, 0);
}
