/*
 * Drives the output ring from sizing through pre-roll, playback, tail and release, and calls the
 * device callback directly to check its accounting. All state sits in the shared player record, so
 * a ring test picks a backend, sets the stream fields, opens the device and prepares the buffers
 * in that order before it writes. Audio recorded to a WAV file shows what reached the device;
 * counters such as buffersDone and prerollRemaining show when. The fixture's teardown releases the
 * ring first and then closes the device.
 */
#include <gtest/gtest.h>

#include "engine/playback/output_tail.h"
#include "eq/eq_bands.h"
#include "eq/eq_process.h"
#include "tests/engine/playback/output_fixture.h"
#include "tests/support/wav_reader.h"

namespace {

class OutputRing : public ::testing::Test {
protected:
    void TearDown() override { tearDownOutput(); }

    // A stereo 44.1 kHz ring of two seconds recorded into `wavPath` as handed over; `count` is
    // the number of its buffers.
    void openRecordedRing(const std::string& wavPath, uint32_t* count) {
        // A failed ASSERT here leaves only this helper, not the test that called it. The count
        // goes in as a hint of 16 and comes back as the real number, 20 for this format.
        ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + wavPath).c_str()), 0u);
        setStream(2, 44100);
        ASSERT_EQ(openOutput(0, 2, 44100), 0u);
        *count = 16;
        ASSERT_EQ(prepareOutBuffers(2, count, 0, 2, 44100, nullptr), 0u);
    }
};

TEST_F(OutputRing, SizesBuffersFromSecondsAndHintAndPicksThePreroll) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    // Buffer sizes are multiples of 9216 bytes, and the count is the requested audio divided by
    // the size, rounded up: two seconds at 176400 B/s are 352800 bytes, or 19.1 buffers of 18432,
    // so 20. The rows marked below depart from this with a minimum of four or two extra buffers.
    const struct {
        uint32_t channels, rate, seconds, hint;
        uint32_t size, count, preroll;
    } cases[] = {
        {2, 44100, 2, 16, 18432, 20, 6},  // 176400 B/s
        {1, 22050, 1, 16, 9216, 5, 3},    // 44100 B/s
        {1, 44100, 1, 16, 9216, 12, 3},   // 88200 B/s: still the short pre-roll
        {2, 44100, 1, 16, 9216, 22, 6},   // one second of short buffers gets two more
        {1, 16000, 1, 16, 9216, 4, 3},
        {1, 8000, 1, 16, 9216, 4, 3},     // at least four buffers
        {2, 48000, 8, 32, 46080, 34, 6},
        {2, 48000, 8, 62, 27648, 56, 6},  // larger buffers rather than more than 62
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz " << c.seconds << " s hint " << c.hint);
        setStream(c.channels, c.rate);
        ASSERT_EQ(openOutput(0, c.channels, c.rate), 0u);
        uint32_t count = c.hint;
        OutBuffer* base = nullptr;
        ASSERT_EQ(prepareOutBuffers(c.seconds, &count, 0, c.channels, c.rate, &base), 0u);
        EXPECT_EQ(base, player.outBuffers);
        EXPECT_EQ(player.outBufferBytes, c.size);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(player.outBufferCount, c.count);
        // Memory is reserved in whole steps of 64 KiB, so the capacity may exceed what the buffers
        // need.
        EXPECT_EQ(player.outCapacity % 0x10000, 0u);
        EXPECT_GE(player.outCapacity, c.size * c.count);
        for (uint32_t i = 0; i < count; ++i) {
            const OutBuffer& r = player.outBuffers[i];
            EXPECT_EQ(reinterpret_cast<uint8_t*>(r.header.lpData), player.outMemory + i * c.size);
            EXPECT_EQ(r.header.dwUser, reinterpret_cast<DWORD_PTR>(&r));
            EXPECT_EQ(r.recordNumber, i + 1);
            EXPECT_EQ(r.capacity, c.size);
        }
        // The record after the last buffer has no memory, which marks where the ring ends.
        EXPECT_EQ(player.outBuffers[count].header.lpData, nullptr);
        EXPECT_EQ(player.outBuffers[TAIL_RECORD].recordNumber, 666u);
        EXPECT_EQ(player.outBuffers[TAIL_RECORD].header.dwBufferLength, TAIL_BYTES);
        EXPECT_EQ(player.outBuffers[SPARE_RECORD].recordNumber, 667u);
        // The spare buffer has no block of its own: it follows the tail inside the same
        // allocation.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(player.outBuffers[SPARE_RECORD].header.lpData),
                  player.tailMemory + TAIL_BYTES);

        // The pre-roll length is read after a first write, which itself counts as one of the held
        // buffers. The release is then forced, because waiting for a buffer that is still held
        // back is not what this test is about.
        EXPECT_EQ(writeOutBuffer(0, c.size, 1), 0u);
        EXPECT_EQ(player.prerollCount, c.preroll);
        EXPECT_EQ(player.prerollRemaining, c.preroll - 1);
        EXPECT_EQ(releaseOutBuffers(1, nullptr, nullptr), 0u);
        EXPECT_EQ(player.outMemory, nullptr);
        EXPECT_EQ(player.tailMemory, nullptr);
        EXPECT_EQ(closeOutput(), 0u);
    }
}

TEST_F(OutputRing, RejectsArgumentsOutsideTheirRanges) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    setStream(2, 44100);
    ASSERT_EQ(openOutput(0, 2, 44100), 0u);
    // The nearest accepted values appear in the sizing test: a hint of 62 and 8 seconds. A refusal
    // must come before any memory is allocated.
    const struct {
        uint32_t seconds, hint, reserved;
    } cases[] = {{2, 63, 0}, {2, 0, 0}, {0, 16, 0}, {9, 16, 0}, {2, 16, 1}};
    for (const auto& c : cases) {
        uint32_t count = c.hint;
        EXPECT_EQ(prepareOutBuffers(c.seconds, &count, c.reserved, 2, 44100, nullptr), 87u);
        EXPECT_EQ(player.outMemory, nullptr);
    }
}

TEST_F(OutputRing, HoldsThePrerollThenPlaysEverythingInOrderWithTheTail) {
    std::string path = testFile(".wav");
    player.tailBufferFactor = 1;
    uint32_t count = 0;
    openRecordedRing(path, &count);
    const uint32_t size = player.outBufferBytes;

    std::vector<uint8_t> expected;
    const uint32_t buffers = 45;  // more than twice round the ring of 20
    for (uint32_t k = 0; k < buffers; ++k) {
        uint32_t i = k % count;
        // A queued buffer still belongs to the device, and refilling it early would change audio
        // not yet played. From k = 20 on, the indices repeat and this wait matters.
        waitFree(i);
        fillPattern(i, static_cast<int>(k));
        auto bytes = bufferBytes(i, size);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        ASSERT_EQ(writeOutBuffer(i, size, k + 1), 0u);
        // The pre-roll is six buffers, so the sixth write, k = 5, starts playback. The short sleep
        // gives a wrong early start time to show.
        if (k < 5) {
            Sleep(5);
            EXPECT_EQ(player.buffersDone, 0u) << "held back for the pre-roll";
            EXPECT_EQ(outputPosition(), 0u);
        }
    }
    // The last four bytes are the final stereo frame, left then right. The tail fades from these
    // two values, so the audio does not break off with a jump.
    const auto* last = reinterpret_cast<const int16_t*>(expected.data() + expected.size() - 4);
    ASSERT_EQ(writeTail(last[0], last[1]), 0u);
    uint32_t queued = 0, done = 0;
    ASSERT_EQ(releaseOutBuffers(0, &queued, &done), 0u);
    // 45 buffers and the tail make 46. The unforced release has waited for them, so both counts
    // agree.
    EXPECT_EQ(queued, buffers + 1);
    EXPECT_EQ(done, buffers + 1);
    EXPECT_EQ(player.playingFrame, 0u);  // the tail carries frame number 0
    ASSERT_EQ(closeOutput(), 0u);

    WavContents wav = readWav(path);
    ASSERT_TRUE(wav.valid);
    ASSERT_EQ(wav.data.size(), expected.size() + tailLength());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.data.begin()));
    // tailLength is in bytes: halved it gives samples, and halved again it gives stereo frames.
    std::vector<int16_t> fade(tailLength() / 2);
    fillFade(fade.data(), static_cast<uint32_t>(fade.size() / 2), 2, last[0], last[1]);
    EXPECT_EQ(0, std::memcmp(fade.data(), wav.data.data() + expected.size(), tailLength()));
    std::remove(path.c_str());
}

TEST_F(OutputRing, AtTheEndOfTheFileThePrerollStartsWithTheBufferBeingWritten) {
    uint32_t count = 0;
    openRecordedRing(testFile(".wav"), &count);
    fillPattern(0, 0);
    writeOutBuffer(0, player.outBufferBytes, 1);
    EXPECT_EQ(player.prerollRemaining, 5u);
    // With nothing left to read, the pre-roll could never fill. The next write therefore shortens
    // it from six to the two buffers at hand and starts both.
    player.fileRemaining = 0;
    fillPattern(1, 1);
    writeOutBuffer(1, player.outBufferBytes, 2);
    EXPECT_EQ(player.prerollRemaining, 0u);
    EXPECT_EQ(player.prerollCount, 2u);
    waitFree(0);
    waitFree(1);
    EXPECT_EQ(player.buffersDone, 2u);
    EXPECT_EQ(player.playingFrame, 2u);
}

TEST_F(OutputRing, HeldBuffersPlayWhenTheTrackEndsBeforeThePrerollFills) {
    uint32_t count = 0;
    openRecordedRing(testFile(".wav"), &count);
    for (uint32_t i = 0; i < 3; ++i) writeOutBuffer(i, player.outBufferBytes, i + 1);
    Sleep(5);
    EXPECT_EQ(player.buffersDone, 0u);
    // Three of six pre-roll buffers are written and no further write will come, so the held ones
    // need this call to start. Without it the waits below would not end.
    EXPECT_EQ(startHeldBuffers(), 0u);
    for (uint32_t i = 0; i < 3; ++i) waitFree(i);
    EXPECT_EQ(player.buffersDone, 3u);
    EXPECT_EQ(player.prerollRemaining, 0u);
}

TEST_F(OutputRing, ResetFreesEveryBufferIncludingThoseHeldForThePreroll) {
    uint32_t count = 0;
    openRecordedRing(testFile(".wav"), &count);
    for (uint32_t i = 0; i < 3; ++i) writeOutBuffer(i, player.outBufferBytes, i + 1);
    EXPECT_EQ(resetOutput(), 0u);
    for (uint32_t i = 0; i < count; ++i) EXPECT_FALSE(player.outBuffers[i].queued());
    EXPECT_EQ(player.prerollRemaining, 0u);
    // Held buffers had not reached the device, so freeing them does not count as playing them.
    EXPECT_EQ(player.buffersDone, 0u);
    // The records held before the reset are not written later: the next buffer plays alone.
    writeOutBuffer(3, player.outBufferBytes, 4);
    waitFree(3);
    Sleep(5);
    // A count of 1 shows that the three records from before the reset stayed out of the device,
    // and that the new buffer needed no fresh pre-roll.
    EXPECT_EQ(player.buffersDone, 1u);
    EXPECT_EQ(player.playingFrame, 4u);
}

TEST_F(OutputRing, NormalReleaseWaitsForQueuedAudioAndForcedReleaseDoesNot) {
    ASSERT_EQ(platform::selectAudioBackend("null"), 0u);
    // The clock runs 20 times as fast. Four buffers of 82944 bytes at 44100 B/s last 7.5 s on that
    // clock, which is under 0.4 s of real time; the limits below are in the faster milliseconds.
    platform::setTimeScale(20);
    setStream(1, 22050);  // 44100 B/s: 8 s, hint 4 gives 5 buffers of 82944 bytes (1.88 s)
    for (uint32_t forced : {0u, 1u}) {
        SCOPED_TRACE(forced);
        ASSERT_EQ(openOutput(0, 1, 22050), 0u);
        uint32_t count = 4;
        ASSERT_EQ(prepareOutBuffers(8, &count, 0, 1, 22050, nullptr), 0u);
        ASSERT_EQ(player.outBufferBytes, 82944u);
        // At this data rate the pre-roll is three buffers, so playback has started by the fourth
        // write.
        for (uint32_t i = 0; i < 4; ++i) writeOutBuffer(i, player.outBufferBytes, i + 1);
        uint32_t queued = 0, done = 0;
        DWORD start = GetTickCount();
        ASSERT_EQ(releaseOutBuffers(forced, &queued, &done), 0u);
        DWORD took = GetTickCount() - start;
        EXPECT_EQ(queued, 4u);
        EXPECT_EQ(done, 4u);  // a reset returns the buffers too
        if (forced) {
            EXPECT_LT(took, 5000u);  // far less than the 7.5 s of audio queued
        } else {
            EXPECT_GE(took, 7000u);  // played out, the settling after the pre-roll aside
        }
        ASSERT_EQ(closeOutput(), 0u);
    }
}

TEST(OutputCallback, FreesTheRecordCountsItAndMovesThePositionUnlessPinned) {
    const struct {
        uint32_t pinned, doneSinceStart, length;
        uint32_t playingFrame, volumeRefresh, lengthAfter;
    } cases[] = {
        {0, 0, 18432, 42, 2, 18432},  // the first buffer since a start asks for the volume again
        {0, 5, 18432, 42, 0, 18432},
        {1, 5, 18432, 7, 0, 18432},   // a seek pinned the display: it keeps the target once
        {0, 5, 4000, 42, 0, 9216},    // a short last buffer gets its quantum back
    };
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    player.bufferDoneEvent = event;
    for (const auto& c : cases) {
        OutBuffer record{};
        // The callback receives only the wave header; dwUser leads it back to the record that owns
        // the header.
        record.header.dwUser = reinterpret_cast<DWORD_PTR>(&record);
        record.header.dwBufferLength = c.length;
        record.frameNumber = 42;
        record.state = OUT_QUEUED;
        // 7 stands for a position set by a seek and 42 for the frame in the record, so the value
        // found afterwards tells which one won. The pin is cleared in either case and thus holds
        // for one buffer.
        player.playingFrame = 7;
        player.positionPinned = c.pinned;
        player.buffersDone = 3;
        player.buffersDoneSinceStart = c.doneSinceStart;
        player.volumeRefresh = 0;
        outputDone(nullptr, WOM_DONE, 0, reinterpret_cast<DWORD_PTR>(&record.header), 0);
        EXPECT_FALSE(record.queued());
        EXPECT_EQ(player.playingFrame, c.playingFrame);
        EXPECT_EQ(player.positionPinned, 0u);
        EXPECT_EQ(player.buffersDone, 4u);
        EXPECT_EQ(player.buffersDoneSinceStart, c.doneSinceStart + 1);
        EXPECT_EQ(player.volumeRefresh, c.volumeRefresh);
        EXPECT_EQ(record.header.dwBufferLength, c.lengthAfter);
        // The event resets itself when a wait succeeds, so this both checks the signal and clears
        // it for the next case.
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    }
    outputDone(nullptr, WOM_OPEN, 0, 0, 0);  // other messages are not buffers
    // The pointer is cleared before the handle is closed, so the shared record never refers to a
    // closed event.
    player.bufferDoneEvent = nullptr;
    CloseHandle(event);
}

}  // namespace

namespace {

TEST_F(OutputRing, EveryBufferPassesTheEqualizerOnItsWayToTheDevice) {
    std::string path = testFile(".wav");
    ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + path).c_str()), 0u);
    setStream(2, 44100);
    eqSetBand(0, EqBandSetting{12, 1000, 10, 3});
    eqProcess(nullptr, 0, 0);  // designs the band
    ASSERT_EQ(openOutput(0, 2, 44100), 0u);
    uint32_t count = 16;
    ASSERT_EQ(prepareOutBuffers(2, &count, 0, 2, 44100, nullptr), 0u);
    // The pre-roll then ends with the buffer being written, and this single one is enough to start
    // playback.
    player.fileRemaining = 0;  // play at once
    fillPattern(0, 3);
    const uint32_t size = player.outBufferBytes;
    std::vector<int16_t> expected(size / 2);
    std::memcpy(expected.data(), player.outBuffers[0].header.lpData, size);
    // The expected sound comes from the same filter, run in place over a copy: size / 4 stereo
    // frames. The buffer in the ring stays unfiltered until it is written.
    eqProcess(expected.data(), size / 4, 2);
    eqProcess(nullptr, 0, 0);  // the session's reset: the buffer starts from a quiet filter
    writeOutBuffer(0, size, 1);
    waitFree(0);
    ASSERT_EQ(closeOutput(), 0u);
    // Equalizer bands are not part of what the fixture's teardown resets, so the test sets this
    // one back itself.
    eqSetBand(0, EqBandSetting{0, 1000, 10, 3});

    WavContents wav = readWav(path);
    ASSERT_EQ(wav.samples(), expected);
    std::vector<int16_t> input(size / 2);
    // The copy above was filtered in place, so the plain input is made again from the same seed.
    // The ring's memory is still there after closeOutput, as teardown releases it later.
    fillPattern(0, 3);
    std::memcpy(input.data(), player.outBuffers[0].header.lpData, size);
    EXPECT_NE(input, expected);  // the band did change the sound
    std::remove(path.c_str());
}

}  // namespace
