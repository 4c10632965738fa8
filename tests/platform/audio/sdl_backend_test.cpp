#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kernel/time.h"
#include "tests/platform/audio/wave_test_support.h"

namespace {

TEST(WaveOutSdl, FallsBackToNullWhenNoSoundDeviceOpens) {
    ::setenv("SDL_AUDIODRIVER", "orvix-no-such-driver", 1);
    ASSERT_EQ(platform::selectAudioBackend("sdl"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    EXPECT_EQ(platform::audioBackendName(), "null");
    TestBuffer b(1764, 1);
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    EXPECT_TRUE(recorder.waitDone(1));
    EXPECT_EQ(waveOutClose(device), 0u);
    EXPECT_EQ(platform::audioBackendName(), "sdl");  // the next open tries again
}

// SDL's dummy driver pulls like a sound card without one: the whole sdl path runs.
TEST(WaveOutSdl, PullsTheQueueAndCountsARunDryAsAnUnderrun) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(platform::selectAudioBackend("sdl"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    ASSERT_EQ(platform::audioBackendName(), "sdl");
    uint32_t before = platform::audioUnderruns();
    TestBuffer a(17640, 1), b(17640, 2);
    waveOutPrepareHeader(device, &a.header, sizeof(WAVEHDR));
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutWrite(device, &a.header, sizeof(WAVEHDR));
    ASSERT_TRUE(recorder.waitDone(1));
    Sleep(100);  // the card keeps pulling: silence
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    ASSERT_TRUE(recorder.waitDone(2));
    EXPECT_EQ(platform::audioUnderruns(), before + 1);
    MMTIME position{TIME_BYTES, {}};
    waveOutGetPosition(device, &position, sizeof(position));
    EXPECT_EQ(position.u.cb, 2u * 17640u);
    EXPECT_EQ(waveOutClose(device), 0u);
}

}  // namespace
