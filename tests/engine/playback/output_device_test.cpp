#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/playback/output_fixture.h"

namespace {

class OutputDevice : public ::testing::Test {
protected:
    void TearDown() override { tearDownOutput(); }
};

TEST_F(OutputDevice, VolumeStepsMapToTheDeviceWord) {
    const struct {
        uint32_t step, result, word;
    } cases[] = {{0, 0, 0x04000400}, {1, 0, 0x08000800}, {62, 0, 0xFC00FC00}, {63, 0, 0xFFFFFFFF},
                 {64, 87, 0xFFFFFFFF}};  // refused: the word stays
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(setVolume(c.step, 1), c.result);
        EXPECT_EQ(getVolume(), c.word);
    }
    EXPECT_EQ(setVolume(0x12345678, 0), 0u);
    EXPECT_EQ(getVolume(), 0x12345678u);
}

TEST_F(OutputDevice, OpenRecordsTheFormatAndStartsCountingAfresh) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    player.buffersDone = 9;
    EXPECT_EQ(outputOpen(), 0u);
    EXPECT_EQ(outputPosition(), 0u);
    ASSERT_EQ(openOutput(0, 1, 22050), 0u);
    EXPECT_EQ(outputOpen(), 1u);
    EXPECT_EQ(player.buffersDone, 0u);
    EXPECT_EQ(player.outputBits, 16u);
    EXPECT_EQ(player.outputBlockAlign, 2u);
    EXPECT_EQ(pauseOutput(), 1u);  // no ring yet
    EXPECT_EQ(resumeOutput(), 1u);
    EXPECT_EQ(closeOutput(), 0u);
    EXPECT_EQ(outputOpen(), 0u);
    EXPECT_EQ(openOutput(1, 2, 44100), MMSYSERR_BADDEVICEID);
}

TEST_F(OutputDevice, ABusyDeviceIsTriedAgainAfter250And500Ms) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    platform::setTimeScale(10);
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    HWAVEOUT other = nullptr;
    ASSERT_EQ(waveOutOpen(&other, 0, &f, 0, 0, CALLBACK_NULL), 0u);
    DWORD start = GetTickCount();
    EXPECT_EQ(openOutput(0, 2, 44100), MMSYSERR_ALLOCATED);
    EXPECT_GE(GetTickCount() - start, 750u);

    // The other user lets go between the retries: the open succeeds at the second. At real
    // time, so that the 450 ms from the release to the last retry hold on a busy machine too.
    platform::setTimeScale(1);
    std::thread releaser([other] {
        Sleep(300);
        waveOutClose(other);
    });
    start = GetTickCount();
    EXPECT_EQ(openOutput(0, 2, 44100), 0u);
    EXPECT_GE(GetTickCount() - start, 750u);
    releaser.join();
    EXPECT_EQ(outputOpen(), 1u);
}

}  // namespace
