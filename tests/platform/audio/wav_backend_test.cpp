/*
 * Plays known bytes through the file-writing backends and reads the WAV file back to compare
 * header and data. Each test picks a backend with selectAudioBackend, opens the device with a
 * WaveRecorder, sends its buffers through play and closes the device. The order matters: the sizes
 * in the header are final only after the close, and the choice of backend decides whether the next
 * open appends to a file or starts it anew.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/kernel/time.h"
#include "tests/platform/audio/wave_test_support.h"
#include "tests/support/wav_reader.h"

namespace {

// Writes the buffers one after another and waits until all have come back.
void play(HWAVEOUT device, WaveRecorder& recorder, std::vector<TestBuffer>& buffers) {
    // The recorder counts over its whole life, so the wait below asks for this many more than had
    // come back before. An ASSERT that fails here ends play alone, not the test that called it.
    size_t before = recorder.doneCount();
    for (auto& b : buffers) {
        ASSERT_EQ(waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR)), 0u);
        ASSERT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), 0u);
    }
    ASSERT_TRUE(recorder.waitDone(before + buffers.size()));
}

std::vector<uint8_t> concatenated(const std::vector<TestBuffer>& buffers) {
    std::vector<uint8_t> all;
    for (const auto& b : buffers) all.insert(all.end(), b.bytes.begin(), b.bytes.end());
    return all;
}

TEST(WaveOutWav, RecordsExactlyTheBytesHandedOverBeforeTheVolume) {
    for (const char* kind : {"wav-fast:", "wav:"}) {
        SCOPED_TRACE(kind);
        std::string path = testFile(".wav");
        ASSERT_EQ(platform::selectAudioBackend((kind + path).c_str()), 0u);
        platform::setTimeScale(20);
        // 0x1000 is a sixteenth of full volume on each channel. Were the volume applied before the
        // file is written, the comparison of bytes below would fail.
        waveOutSetVolume(nullptr, 0x10001000);
        WaveRecorder recorder;
        HWAVEOUT device = nullptr;
        ASSERT_EQ(openRecorded(&device, recorder, 1, 22050), 0u);
        std::vector<TestBuffer> buffers;
        // The vector may move its elements as it grows. Moving a TestBuffer keeps its heap block,
        // so header.lpData still points at the bytes; once queued, though, the headers must stay
        // where they are.
        buffers.emplace_back(9216, 1);
        buffers.emplace_back(4410, 2);
        buffers.emplace_back(18432, 3);
        play(device, recorder, buffers);
        ASSERT_EQ(waveOutClose(device), 0u);
        platform::setTimeScale(1);

        WavContents w = readWav(path);
        EXPECT_TRUE(w.valid);
        EXPECT_EQ(w.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.sampleRate, 22050u);
        EXPECT_EQ(w.byteRate, 44100u);
        EXPECT_EQ(w.blockAlign, 2);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.dataSize, 9216u + 4410u + 18432u);
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data chunk's header make 36, plus the data.
        EXPECT_EQ(w.riffSize, 36 + w.dataSize);
        EXPECT_EQ(w.data, concatenated(buffers));
        std::remove(path.c_str());
    }
    // The volume is kept outside the open device, so it goes back to full for the tests that
    // follow.
    waveOutSetVolume(nullptr, 0xFFFFFFFF);
}

TEST(WaveOutWav, HeaderIsRewrittenEveryTwoSecondsWhileRecording) {
    std::string path = testFile(".wav");
    ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + path).c_str()), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    EXPECT_TRUE(readWav(path).valid);  // a header from the start
    std::vector<TestBuffer> seconds;
    // 176400 bytes are one second of 16-bit stereo at 44100 Hz.
    for (int i = 0; i < 3; ++i) seconds.emplace_back(176400, i);
    play(device, recorder, seconds);
    // Had the program died here, the file would still name the first two seconds.
    WavContents midway = readWav(path);
    EXPECT_TRUE(midway.valid);
    // The header still has the size from its rewrite at two seconds, 352800 bytes, while all
    // 529200 bytes of data are already in the file. Closing brings the two into line.
    EXPECT_EQ(midway.dataSize, 2u * 176400u);
    EXPECT_EQ(midway.data.size(), 3u * 176400u);
    ASSERT_EQ(waveOutClose(device), 0u);
    EXPECT_EQ(readWav(path).dataSize, 3u * 176400u);
    std::remove(path.c_str());
}

TEST(WaveOutWav, ReopeningAppendsAndANewFormatGoesToANumberedFile) {
    std::string path = testFile(".wav");
    // Cuts off the four characters of ".wav": out.wav becomes out-2.wav.
    std::string second = path.substr(0, path.size() - 4) + "-2.wav";
    ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + path).c_str()), 0u);
    std::vector<TestBuffer> a, b, c;
    a.emplace_back(4608, 1);
    b.emplace_back(9216, 2);
    c.emplace_back(2304, 3);
    struct Open {
        std::vector<TestBuffer>* buffers;
        WORD channels;
    } opens[] = {{&a, 2}, {&b, 2}, {&c, 1}};
    for (auto& o : opens) {
        WaveRecorder recorder;
        HWAVEOUT device = nullptr;
        // The second open has the format of the first and adds to its file, 4608 + 9216 = 13824
        // bytes in all; the third is mono, which one WAV header cannot describe together with
        // stereo.
        ASSERT_EQ(openRecorded(&device, recorder, o.channels), 0u);
        play(device, recorder, *o.buffers);
        ASSERT_EQ(waveOutClose(device), 0u);
    }
    std::vector<uint8_t> stereo = concatenated(a), more = concatenated(b);
    stereo.insert(stereo.end(), more.begin(), more.end());
    WavContents first = readWav(path), other = readWav(second);
    EXPECT_EQ(first.channels, 2);
    EXPECT_EQ(first.dataSize, stereo.size());
    EXPECT_EQ(first.data, stereo);
    EXPECT_EQ(other.channels, 1);
    EXPECT_EQ(other.data, concatenated(c));

    // A new choice of backend starts the file afresh.
    ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + path).c_str()), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    // Mono lands in the unnumbered file this time, as the stereo recording made there before the
    // new choice no longer counts.
    ASSERT_EQ(openRecorded(&device, recorder, 1), 0u);
    play(device, recorder, c);
    ASSERT_EQ(waveOutClose(device), 0u);
    EXPECT_EQ(readWav(path).data, concatenated(c));
    std::remove(path.c_str());
    std::remove(second.c_str());
}

TEST(WaveOutWav, AnUnwritableFileFailsTheOpen) {
    // The choice is accepted although the folder is missing; the path is put to the test only when
    // the device opens.
    ASSERT_EQ(platform::selectAudioBackend("wav-fast:/nonexistent-folder/out.wav"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    EXPECT_EQ(openRecorded(&device, recorder), MMSYSERR_ERROR);
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    ASSERT_EQ(openRecorded(&device, recorder), 0u);  // the failed open left the device free
    EXPECT_EQ(waveOutClose(device), 0u);
}

}  // namespace
