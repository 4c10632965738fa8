/*
 * Plays through the waveOut calls with SDL as the backend and checks what happens when a device
 * opens, runs dry or will not open. The tests steer SDL through SDL_AUDIODRIVER, which has to be
 * set before the device is opened and stays set afterwards, so each test that opens a device sets
 * its own value. The last test opens nothing and checks just the wording made from SDL's error
 * texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/host/sdl/sdl_output.h"
#include "platform/kernel/time.h"
#include "tests/platform/audio/wave_test_support.h"

namespace {

class WaveOutSdl : public ::testing::Test {
protected:
    void SetUp() override { platform::useSdlSound(); }
};

TEST_F(WaveOutSdl, FallsBackToNullWhenNoSoundDeviceOpens) {
    ::setenv("SDL_AUDIODRIVER", "orvix-no-such-driver", 1);
    // Choosing the backend succeeds even though the driver does not exist. The failure shows when
    // the device is opened, and there it turns into the null device instead of an error.
    ASSERT_EQ(platform::selectAudioBackend("sdl"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    EXPECT_EQ(platform::audioBackendName(), "null");
    TestBuffer b(1764, 1);
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    // The null device must still hand buffers back as done, or a player waiting for them would
    // stall.
    EXPECT_TRUE(recorder.waitDone(1));
    EXPECT_EQ(waveOutClose(device), 0u);
    EXPECT_EQ(platform::audioBackendName(), "sdl");  // the next open tries again
}

// SDL's dummy driver pulls like a sound card without one: the whole sdl path runs.
TEST_F(WaveOutSdl, PullsTheQueueAndCountsARunDryAsAnUnderrun) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(platform::selectAudioBackend("sdl"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    ASSERT_EQ(platform::audioBackendName(), "sdl");
    // The counter is not reset for the test, so the check below compares against its value from
    // before playback.
    uint32_t before = platform::audioUnderruns();
    TestBuffer a(17640, 1), b(17640, 2);
    waveOutPrepareHeader(device, &a.header, sizeof(WAVEHDR));
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutWrite(device, &a.header, sizeof(WAVEHDR));
    // The first buffer has to be finished before the pause, so that the queue is truly empty while
    // the device goes on pulling.
    ASSERT_TRUE(recorder.waitDone(1));
    Sleep(100);  // the card keeps pulling: silence
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    ASSERT_TRUE(recorder.waitDone(2));
    // The whole gap counts as one underrun, however many pulls found the queue empty.
    EXPECT_EQ(platform::audioUnderruns(), before + 1);
    MMTIME position{TIME_BYTES, {}};
    waveOutGetPosition(device, &position, sizeof(position));
    // The position covers the bytes of the two buffers, 35280, and leaves out the silence played
    // between them.
    EXPECT_EQ(position.u.cb, 2u * 17640u);
    EXPECT_EQ(waveOutClose(device), 0u);
}

// No sound server: one line that says so, and the player goes on with the null device.
TEST_F(WaveOutSdl, SaysInOneLineThatNoSoundServerAnswers) {
    ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent/orvix-no-server", 1);
    ASSERT_EQ(platform::selectAudioBackend("sdl"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::audioBackendName(), "null");
    // rfind with position 0 can match at the very start alone, so this also rules out any output
    // ahead of the message.
    EXPECT_EQ(said.rfind("orvix: no sound: no sound server or sound card answers (SDL: ", 0), 0u) << said;
    EXPECT_NE(said.find("; playing on without sound\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(waveOutClose(device), 0u);
}

// What SDL's drivers answer when a device will not open, and what the user is told.
TEST_F(WaveOutSdl, NamesABusyDeviceARefusedFormatAndAMissingDevice) {
    // Two rows share the text up to "audio device:" and differ in the cause after it, so the
    // opening words are not enough to choose the message. "Mono" or "stereo" comes from the
    // requested format, as SDL's text does not name it. A text that fits no known case gets the
    // general message.
    const struct {
        const char* sdl;
        WORD channels;
        const char* told;
    } cases[] = {
        {"ALSA: Couldn't open audio device: Device or resource busy", 2, "the sound device is busy (another program has it)"},
        {"Unsupported number of audio channels.", 1, "the sound device refuses 16-bit mono at 22050 Hz"},
        {"ALSA: Couldn't set audio format", 2, "the sound device refuses 16-bit stereo at 22050 Hz"},
        {"Could not connect PulseAudio stream", 2, "no sound device to play on"},
        {"ALSA: Couldn't open audio device: No such file or directory", 2, "no sound device to play on"},
        {"Something else went wrong", 2, "the sound device would not open"},
    };
    for (const auto& c : cases) {
        std::string told = platform::sdlOpenFailure(c.sdl, pcmFormat(c.channels, 22050));
        EXPECT_EQ(told, std::string(c.told) + " (SDL: " + c.sdl + ")");
    }
}

}  // namespace
