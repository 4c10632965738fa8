/*
 * Checks the waveOut calls against the null and wav-fast backends: which formats open, how headers
 * travel through the queue, and what reset, pause, volume and the choice of backend do. A buffer
 * is prepared, written, played, reported by WOM_DONE on the audio thread, and unprepared once its
 * callback has returned. Only one open of the device can exist at a time, so each test closes what
 * it opened. Backend, time scale and volume belong to the process and carry over from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/time.h"
#include "tests/platform/audio/wave_test_support.h"

namespace {

// One call of waveOutOpen and its expected result. In the refused cases a single field departs
// from what the device takes, so the error code can be traced to that field.
struct OpenCase {
    const char* what;
    UINT deviceId;
    WORD formatTag;
    WORD channels;
    DWORD rate;
    WORD bits;
    DWORD flags;
    MMRESULT expected;
};

TEST(WaveOutOpen, AcceptsOnlyWhatTheDeviceCanPlay) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    const OpenCase cases[] = {
        {"stereo 44.1 kHz", 0, WAVE_FORMAT_PCM, 2, 44100, 16, CALLBACK_FUNCTION | WAVE_FORMAT_DIRECT, 0},
        {"mono 16 kHz via the mapper", WAVE_MAPPER, WAVE_FORMAT_PCM, 1, 16000, 16, CALLBACK_FUNCTION, 0},
        {"no device 1", 1, WAVE_FORMAT_PCM, 2, 44100, 16, CALLBACK_FUNCTION, MMSYSERR_BADDEVICEID},
        {"not PCM", 0, 3, 2, 44100, 16, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"three channels", 0, WAVE_FORMAT_PCM, 3, 44100, 16, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"8-bit", 0, WAVE_FORMAT_PCM, 2, 44100, 8, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"rate 0", 0, WAVE_FORMAT_PCM, 2, 0, 16, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"event callbacks", 0, WAVE_FORMAT_PCM, 2, 44100, 16, 0x00050000, MMSYSERR_INVALFLAG},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        WaveRecorder recorder;
        WAVEFORMATEX f = pcmFormat(c.channels, c.rate);
        f.wFormatTag = c.formatTag;
        f.wBitsPerSample = c.bits;
        // The derived fields are worked out again from the case's own values, so that they agree
        // with each other: 8-bit stereo gives 2 * 8 / 8 = 2 bytes a frame and 88200 bytes a second
        // at 44100 Hz.
        f.nBlockAlign = static_cast<WORD>(c.channels * c.bits / 8);
        f.nAvgBytesPerSec = c.rate * f.nBlockAlign;
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, c.deviceId, &f, reinterpret_cast<DWORD_PTR>(&WaveRecorder::proc),
                              reinterpret_cast<DWORD_PTR>(&recorder), c.flags),
                  c.expected);
        // Left open, the device would refuse the later cases as allocated, whatever their format.
        if (c.expected == 0) {
            EXPECT_EQ(waveOutClose(device), 0u);
        }
    }
}

TEST(WaveOutOpen, SecondOpenOfTheBusyDeviceIsRefusedAsAllocated) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    WaveRecorder first, second;
    HWAVEOUT a = nullptr, b = nullptr;
    ASSERT_EQ(openRecorded(&a, first), 0u);
    EXPECT_EQ(openRecorded(&b, second), MMSYSERR_ALLOCATED);
    EXPECT_EQ(waveOutClose(a), 0u);
    ASSERT_EQ(openRecorded(&b, second), 0u);
    // The second open gets a handle of its own, which lets a call with the first one be told apart
    // and refused.
    EXPECT_NE(a, b);
    EXPECT_EQ(waveOutPause(a), MMSYSERR_INVALHANDLE);  // a stale handle reaches nothing
    EXPECT_EQ(waveOutClose(b), 0u);
}

TEST(WaveOutQueue, CompletionsComeFromTheAudioThreadInQueueOrder) {
    ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + testFile(".wav")).c_str()), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    // The third buffer is empty. It plays nothing, but must still come back, and in its turn.
    TestBuffer buffers[] = {{4608, 1}, {9216, 2}, {0, 3}, {1152, 4}};
    for (auto& b : buffers) ASSERT_EQ(waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR)), 0u);
    for (auto& b : buffers) ASSERT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), 0u);
    ASSERT_TRUE(recorder.waitDone(4));
    MMTIME position{TIME_BYTES, {}};
    EXPECT_EQ(waveOutGetPosition(device, &position, sizeof(position)), 0u);
    EXPECT_EQ(position.wType, TIME_BYTES);
    // 4608 + 9216 + 0 + 1152 = 14976 bytes.
    EXPECT_EQ(position.u.cb, 4608u + 9216u + 1152u);
    for (auto& b : buffers) {
        EXPECT_EQ(b.header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
        // The recorder wakes the test from inside the callback, so the last header may still be in
        // use for a moment; the helper tries again while the answer is WAVERR_STILLPLAYING.
        EXPECT_EQ(unprepareReturned(device, &b.header), 0u);
    }
    EXPECT_EQ(waveOutClose(device), 0u);

    std::lock_guard guard(recorder.lock);
    ASSERT_EQ(recorder.done.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(recorder.done[i], &buffers[i].header);
    // One WOM_OPEN, four WOM_DONE and one WOM_CLOSE. The last must have been delivered by the time
    // waveOutClose returns, as nothing here waits for it.
    ASSERT_EQ(recorder.messages.size(), 6u);
    EXPECT_EQ(recorder.messages.front(), WOM_OPEN);
    EXPECT_EQ(recorder.messages.back(), WOM_CLOSE);
    // The callbacks share one thread, and it is not the one that runs the test.
    for (auto id : recorder.threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, recorder.threads.front());
    }
}

TEST(WaveOutQueue, QueuedHeadersCannotBeUnpreparedOrTheDeviceClosed) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    TestBuffer b(176400, 1);  // a second of audio: still playing while we look
    // Writing comes before preparing here on purpose: the header is refused and does not enter the
    // queue, so it can be prepared and written afterwards.
    EXPECT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    ASSERT_EQ(waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR)), 0u);
    ASSERT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), 0u);
    EXPECT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(device, &b.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // A refused close leaves the device open and the buffer queued; the reset below still works on
    // the same handle.
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutReset(device), 0u);
    // A plain unprepare without retries: after a reset no callback may still be holding the
    // header.
    EXPECT_EQ(waveOutUnprepareHeader(device, &b.header, sizeof(WAVEHDR)), 0u);
    EXPECT_EQ(b.header.dwFlags & WHDR_PREPARED, 0u);
    EXPECT_EQ(waveOutClose(device), 0u);
}

// A callback that holds on until the test lets it go.
struct SlowCallback {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, release = false;

    static void proc(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
        // Only a finished buffer may block. If WOM_OPEN got through, entered would be set before
        // the test had written anything.
        if (message != WOM_DONE) return;
        auto* self = reinterpret_cast<SlowCallback*>(instance);
        std::unique_lock guard(self->lock);
        self->entered = true;
        self->changed.notify_all();
        // Waiting gives up the lock, which the test needs to set release. The condition guards
        // against waking without cause and against a release that came first.
        self->changed.wait(guard, [self] { return self->release; });
    }
};

TEST(WaveOutQueue, AFinishedHeaderStaysPreparedUntilItsCallbackReturns) {
    ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + testFile(".wav")).c_str()), 0u);
    SlowCallback slow;
    WAVEFORMATEX f = pcmFormat(2, 44100);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, 0, &f, reinterpret_cast<DWORD_PTR>(&SlowCallback::proc),
                          reinterpret_cast<DWORD_PTR>(&slow), CALLBACK_FUNCTION),
              0u);
    TestBuffer b(4608, 1);
    ASSERT_EQ(waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR)), 0u);
    ASSERT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), 0u);
    {
        // Once entered is set, the callback is known to be inside its wait, so the unprepare that
        // follows meets a header in use and not one that is still playing.
        std::unique_lock guard(slow.lock);
        slow.changed.wait(guard, [&] { return slow.entered; });
    }
    // The callback still reads the header: it must not be taken apart yet.
    EXPECT_EQ(waveOutUnprepareHeader(device, &b.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    {
        std::lock_guard guard(slow.lock);
        slow.release = true;
        slow.changed.notify_all();
    }
    // Setting release does not mean the callback has returned, so the unprepare may have to be
    // repeated.
    EXPECT_EQ(unprepareReturned(device, &b.header), 0u);
    EXPECT_EQ(b.header.dwFlags & WHDR_PREPARED, 0u);
    EXPECT_EQ(waveOutClose(device), 0u);
}

TEST(WaveOutReset, EveryQueuedBufferHasComeBackInOrderWhenResetReturns) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    // A second of audio each, so that none can finish during the short sleep below.
    TestBuffer buffers[] = {{176400, 1}, {176400, 2}, {176400, 3}};
    for (auto& b : buffers) {
        ASSERT_EQ(waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR)), 0u);
        ASSERT_EQ(waveOutWrite(device, &b.header, sizeof(WAVEHDR)), 0u);
    }
    Sleep(30);
    EXPECT_EQ(recorder.doneCount(), 0u);
    ASSERT_EQ(waveOutReset(device), 0u);
    {
        std::lock_guard guard(recorder.lock);
        // Checked without waiting: the three callbacks must have run before waveOutReset returned,
        // not some time after it.
        ASSERT_EQ(recorder.done.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(recorder.done[i], &buffers[i].header);
    }
    MMTIME position{TIME_BYTES, {}};
    waveOutGetPosition(device, &position, sizeof(position));
    // A reset also sets the position back to zero.
    EXPECT_EQ(position.u.cb, 0u);
    // The device takes new buffers after a reset.
    TestBuffer more(1764, 4);
    ASSERT_EQ(waveOutPrepareHeader(device, &more.header, sizeof(WAVEHDR)), 0u);
    ASSERT_EQ(waveOutWrite(device, &more.header, sizeof(WAVEHDR)), 0u);
    // The recorder still counts the three buffers from the reset, so the new one is the fourth.
    EXPECT_TRUE(recorder.waitDone(4));
    EXPECT_EQ(waveOutClose(device), 0u);
}

TEST(WaveOutNull, PlaysAtThePaceOfThePlatformClock) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    platform::setTimeScale(10);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder, 1, 22050), 0u);
    TestBuffer a(22050, 1), b(22050, 2);  // half a second each
    waveOutPrepareHeader(device, &a.header, sizeof(WAVEHDR));
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    // GetTickCount reads the platform clock, so the times below are in platform milliseconds and
    // not in those of the wall clock.
    DWORD start = GetTickCount();
    waveOutWrite(device, &a.header, sizeof(WAVEHDR));
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    ASSERT_TRUE(recorder.waitDone(1));
    DWORD first = GetTickCount() - start;
    MMTIME position{TIME_MS, {}};
    waveOutGetPosition(device, &position, sizeof(position));
    ASSERT_TRUE(recorder.waitDone(2));
    DWORD both = GetTickCount() - start;
    platform::setTimeScale(1);
    // The buffers last 500 ms each at 44100 bytes a second; 20 ms are allowed for the grain of the
    // clock. The elapsed times have no upper bound, since a busy machine may wake the test late.
    EXPECT_GE(first, 480u);
    EXPECT_GE(both, 980u);
    // The first buffer has been played, so the position is near 500 ms or beyond, and it cannot
    // pass the 1000 ms that were queued.
    EXPECT_GE(position.u.ms, 490u);
    EXPECT_LE(position.u.ms, 1000u);
    EXPECT_EQ(waveOutClose(device), 0u);
}

TEST(WaveOutNull, PauseHoldsThePositionUntilRestart) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    platform::setTimeScale(10);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    // Pausing before the write means that no part of the buffer can play before the position is
    // read.
    ASSERT_EQ(waveOutPause(device), 0u);
    TestBuffer b(17640, 1);  // 100 ms
    waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
    waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    // Three times the length of the buffer: without the pause it would have come back by now.
    Sleep(300);
    MMTIME position{TIME_BYTES, {}};
    waveOutGetPosition(device, &position, sizeof(position));
    EXPECT_EQ(position.u.cb, 0u);
    EXPECT_EQ(recorder.doneCount(), 0u);
    ASSERT_EQ(waveOutRestart(device), 0u);
    EXPECT_TRUE(recorder.waitDone(1));
    waveOutGetPosition(device, &position, sizeof(position));
    EXPECT_EQ(position.u.cb, 17640u);
    platform::setTimeScale(1);
    EXPECT_EQ(waveOutClose(device), 0u);
}

TEST(WaveOutVolume, OneWordForDeviceZeroByNumberOrHandle) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    DWORD volume = 0;
    EXPECT_EQ(waveOutSetVolume(nullptr, 0x04000400), 0u);
    EXPECT_EQ(waveOutGetVolume(nullptr, &volume), 0u);
    EXPECT_EQ(volume, 0x04000400u);
    WaveRecorder recorder;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(openRecorded(&device, recorder), 0u);
    EXPECT_EQ(waveOutGetVolume(device, &volume), 0u);
    EXPECT_EQ(volume, 0x04000400u);
    // The low word is the left channel and the high word the right. Two different halves show that
    // the whole word is kept, and it is set by handle here but read without one below.
    EXPECT_EQ(waveOutSetVolume(device, 0xFFFF8000), 0u);
    EXPECT_EQ(waveOutClose(device), 0u);
    EXPECT_EQ(waveOutGetVolume(nullptr, &volume), 0u);
    EXPECT_EQ(volume, 0xFFFF8000u);  // the device's setting outlives the open
    EXPECT_EQ(waveOutSetVolume(device, 0), MMSYSERR_INVALHANDLE);
}

TEST(AudioBackendChoice, NamesItDoesNotKnowAreRefused) {
    // The order of the cases matters. A refused name leaves the earlier choice in place, so the
    // last four still report "wav-fast". The file kinds need a path after the colon: "wav:" and
    // "wav-fast" alone give 87, ERROR_INVALID_PARAMETER.
    const struct {
        const char* spec;
        uint32_t expected;
        const char* name;
    } cases[] = {
        {"null", 0, "null"}, {"sdl", 0, "sdl"}, {"wav:/tmp/x.wav", 0, "wav"}, {"wav-fast:/tmp/x.wav", 0, "wav-fast"},
        {"wav:", 87, "wav-fast"}, {"alsa", 87, "wav-fast"}, {"", 87, "wav-fast"}, {"wav-fast", 87, "wav-fast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(platform::selectAudioBackend(c.spec), c.expected);
        EXPECT_EQ(platform::audioBackendName(), c.name);
    }
}

}  // namespace
