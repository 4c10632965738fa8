#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/time.h"
#include "tests/support/test_files.h"
#include "tests/support/wav_reader.h"
#include "tools/orvix-play/play_files.h"

namespace {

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
    const std::vector<std::vector<std::string>> bad = {
        {"--gain", "4,0", "a.mp3"}, {"--gain", "15,0", "a.mp3"}, {"--gain", "3", "a.mp3"}, {"--eq-preset", "7", "a.mp3"},
        {"--seek", "-1", "a.mp3"},  {"--seek", "x", "a.mp3"},     {"--volume", "a.mp3"},   {"--audio"}, {},
    };
    for (const auto& args : bad) {
        PlayOptions o;
        EXPECT_FALSE(parse(args, &o, &error)) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(OrvixPlay, ReportsEachFileAndGoesOnWithTheNext) {
    platform::setTimeScale(100);
    std::string empty = testFile(".mp3"), noise = testFile("-noise.mp3"), out = testFile(".wav"),
                log = testFile(".txt");
    std::ofstream(empty, std::ios::binary).flush();
    std::ofstream(noise, std::ios::binary) << std::string(5000, ' ');
    // Named like tracks, refused at once: a FIFO (which would block a read for ever) and a device.
    std::string fifo = testFile("-fifo.mp3"), zero = testFile("-zero.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    PlayOptions options;
    options.audio = "wav-fast:" + out;
    std::string real = std::string(ORVIX_VECTOR_DIR) + "/l3-hecommon.bit";
    options.files = {"/no/such/file.mp3", fifo, empty, zero, noise, real};
    std::FILE* report = std::fopen(log.c_str(), "w");
    EXPECT_EQ(playFiles(options, report, stderr), 1);
    std::fclose(report);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "/no/such/file.mp3: 3 (file missing)\n" + fifo + ": 5 (not a file)\n" + empty +
                        ": 999 (the file is empty)\n" + zero + ": 5 (not a file)\n" + noise + ": 1 (no frames found)\n" +
                        real + ": 0\n");
    EXPECT_EQ(readWav(out).dataSize, 30u * 4608u);  // the 30 frames of the one real file
    EXPECT_EQ(playFiles(PlayOptions{"alsa", -1, -1, 0, 0, {real}}, stdout, stderr), 2);
    platform::setTimeScale(1);
}

}  // namespace
