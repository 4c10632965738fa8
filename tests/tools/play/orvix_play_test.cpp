/*
 * Calls the option parser and playFiles directly instead of starting the program. The playing
 * tests write good and bad inputs, play them in one run into a WAV file, and then compare the
 * report text and the amount of audio recorded. The platform's time scale outlives a single test,
 * so each of them raises it first and sets it back to 1 at its end.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/time.h"
#include "tests/support/tagged_files.h"
#include "tests/support/test_files.h"
#include "tests/support/wav_reader.h"
#include "tools/orvix-play/play_files.h"

namespace {

// Builds an argv with the program name in front, as main would receive it. The pointers lead into
// args, which is taken by value so that its strings are writable and live until the parser
// returns.
bool parse(std::vector<std::string> args, PlayOptions* options, std::string* error) {
    std::vector<char*> argv;
    static char name[] = "orvix-play";
    argv.push_back(name);
    for (auto& a : args) argv.push_back(a.data());
    return parsePlayOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(OrvixPlay, ReadsItsOptionsAndRefusesBadOnes) {
    PlayOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--audio", "null", "--seek", "100", "--eq-preset", "5", "--gain", "-3,12", "a.mp3", "b.mp3"},
                      &options, &error));
    EXPECT_EQ(options.audio, "null");
    EXPECT_EQ(options.seekFrame, 100);
    EXPECT_EQ(options.eqPreset, 5);
    EXPECT_EQ(options.gainLeft, -3);
    EXPECT_EQ(options.gainRight, 12);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.mp3", "b.mp3"}));
    // A gain of 4 is refused although it lies between the accepted -3 and 12, so being in range is
    // not enough. The last two entries are an option without its value and a command line that
    // names no file.
    const std::vector<std::vector<std::string>> bad = {
        {"--gain", "4,0", "a.mp3"}, {"--gain", "15,0", "a.mp3"}, {"--gain", "3", "a.mp3"}, {"--eq-preset", "7", "a.mp3"},
        {"--seek", "-1", "a.mp3"},  {"--seek", "x", "a.mp3"},     {"--volume", "a.mp3"},   {"--audio"}, {},
    };
    for (const auto& args : bad) {
        // Fresh options for each case, so that nothing set by an earlier one carries over.
        PlayOptions o;
        EXPECT_FALSE(parse(args, &o, &error)) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

// The session's end waits, in platform time, for the device to play out what it holds; a clock
// run much faster than this leaves a busy machine too little real time for that, and the rest
// of the recording would be dropped. Ten times is quick enough for the one-second error pauses.
constexpr unsigned quickClock = 10;

TEST(OrvixPlay, ReportsEachFileAndGoesOnWithTheNext) {
    platform::setTimeScale(quickClock);
    std::string empty = testFile(".mp3"), noise = testFile("-noise.mp3"), out = testFile(".wav"),
                log = testFile(".txt");
    // Opening the stream is what creates the file; nothing is written to it.
    std::ofstream(empty, std::ios::binary).flush();
    // A frame header starts with the byte 0xFF, which a run of spaces never contains.
    std::ofstream(noise, std::ios::binary) << std::string(5000, ' ');
    // Named like tracks, refused at once: a FIFO (which would block a read for ever) and a device.
    std::string fifo = testFile("-fifo.mp3"), zero = testFile("-zero.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    PlayOptions options;
    options.audio = "wav-fast:" + out;
    std::string real = std::string(ORVIX_VECTOR_DIR) + "/l3-hecommon.bit";
    // The good file comes last, so it plays only if each of the five refusals lets the run go on.
    options.files = {"/no/such/file.mp3", fifo, empty, zero, noise, real};
    std::FILE* report = std::fopen(log.c_str(), "w");
    // The result is 1 although the last file played: a failure earlier in the list is not
    // forgotten.
    EXPECT_EQ(playFiles(options, report, stderr), 1);
    // Closing flushes the report, which is read back by name just below.
    std::fclose(report);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "/no/such/file.mp3: 3 (file missing)\n" + fifo + ": 5 (not a file)\n" + empty +
                        ": 999 (the file is empty)\n" + zero + ": 5 (not a file)\n" + noise + ": 1 (no frames found)\n" +
                        real + ": 0\n");
    // A frame is 1152 samples x 2 channels x 2 bytes = 4608 bytes, so 138240 in all. The refused
    // files must add nothing, not even silence.
    EXPECT_EQ(readWav(out).dataSize, 30u * 4608u);  // the 30 frames of the one real file
    // The file is one that has just played, so the 2 comes from the choice of output and is
    // distinct from the 1 for failed files.
    EXPECT_EQ(playFiles(PlayOptions{"alsa", -1, -1, 0, 0, {real}}, stdout, stderr), 2);
    platform::setTimeScale(1);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An empty vector still creates the file, with no bytes in it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(OrvixPlay, AFileWithoutFramesAfterOneThatPlayedGivesItsResultAndTheNextStillPlays) {
    using namespace orvix::testing::tagged;
    platform::setTimeScale(quickClock);
    const std::string real = std::string(ORVIX_VECTOR_DIR) + "/l3-hecommon.bit";  // 30 frames
    std::ifstream in(real, std::ios::binary);
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> tagged = id3v2Tag({4, true, 200000}, 0);
    append(tagged, stream);
    append(tagged, id3v1Tag());
    // Taking 300 bytes off the end damages the last of the 30 frames and leaves 29 whole ones.
    std::vector<uint8_t> cut(stream.begin(), stream.end() - 300);  // the last frame cut short
    // A tag with no audio behind it must give the same result as noise, not count as an empty
    // file.
    std::vector<uint8_t> onlyTag = id3v2Tag({3, false, 50000}, 0);
    const std::string noise = testFile("-noise.mp3"), taggedFile = testFile("-tagged.mp3"), cutFile = testFile("-cut.mp3"),
                      tagFile = testFile("-tag.mp3"), empty = testFile("-empty.mp3"), out = testFile(".wav"),
                      log = testFile(".txt");
    writeBytes(noise, std::vector<uint8_t>(5000, 0x20));
    writeBytes(taggedFile, tagged);
    writeBytes(cutFile, cut);
    writeBytes(tagFile, onlyTag);
    writeBytes(empty, {});

    PlayOptions options;
    options.audio = "wav-fast:" + out;
    // Good and failing files alternate, so each failure follows a track that played and is
    // followed by one that must still play. The four good ones add 30, 30, 28 and 30 frames to the
    // recording: 118 x 4608 = 543744 bytes.
    options.files = {real, noise, taggedFile, tagFile, cutFile, empty, real};
    std::FILE* report = std::fopen(log.c_str(), "w");
    // The real file appears twice and must be reported twice, each time with 0, while the run as a
    // whole gives 1.
    EXPECT_EQ(playFiles(options, report, stderr), 1);
    std::fclose(report);
    std::ifstream reportIn(log);
    std::string text((std::istreambuf_iterator<char>(reportIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, real + ": 0\n" + noise + ": 1 (no frames found)\n" + taggedFile + ": 0\n" + tagFile +
                        ": 1 (no frames found)\n" + cutFile + ": 0\n" + empty + ": 999 (the file is empty)\n" + real +
                        ": 0\n");
    // The cut file's 29 frames: a track this short leaves out its last, partial buffer of two frames.
    EXPECT_EQ(readWav(out).dataSize, (30u + 30u + 28u + 30u) * 4608u);
    // Back to normal speed for whatever runs next in this process.
    platform::setTimeScale(1);
}

}  // namespace
