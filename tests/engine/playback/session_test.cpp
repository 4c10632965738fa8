/*
 * Runs whole tracks through a playback session into a wav file and compares the result with the
 * PCM that the same decoder gives for the same file, so what is tested is the path around the
 * decoder rather than the decoder itself. Expected samples are built first with decoded(), then
 * play() runs the session, and played() closes the device before the wav is read back. Hooks
 * called for decoded frames stand in for a user who seeks or scans in mid-track. The player object
 * and the recording vectors outlive a single run, so tests set up again or clear them between
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "engine/notify.h"
#include "engine/playback/channel_gains.h"
#include "eq/eq_bands.h"
#include "eq/eq_process.h"
#include "tests/engine/playback/session_fixture.h"

namespace {

TEST_F(SessionTest, PlaysExactlyTheDecodersPcmFollowedByTheTail) {
    const struct {
        const char* name;
        uint32_t channels;
    } cases[] = {{"l3-sin1k0db.bit", 2}, {"l3-si.bit", 1}, {"l3-test46.bit", 2}, {"M2L3_bitrate_16_all.bit", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already run this once for the test; running it again gives each case
        // fresh player settings and a wav file of its own.
        SetUp();
        std::vector<int16_t> expected = decoded(vector(c.name));
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(play(vector(c.name)), 0u);
        EXPECT_EQ(player.badFrameCount, 0u);
        // tailLength works from the player's channel count and rate, so the tail is computed once
        // the session has played the track.
        std::vector<int16_t> tail = tailAfter(expected, c.channels);
        expected.insert(expected.end(), tail.begin(), tail.end());
        std::vector<int16_t> got = played();
        ASSERT_EQ(got.size(), expected.size());
        // Compared as a bool so that a mismatch does not print every sample; the size check above
        // reports lengths separately.
        EXPECT_TRUE(got == expected);
    }
}

TEST_F(SessionTest, GainsAndEqualizerShapeTheDecodersPcm) {
    const char* name = "l3-sin1k0db.bit";  // a full-scale sine: the gains clip
    std::vector<int16_t> expected = decoded(vector(name));
    player.gainLeft = 6;
    player.gainRight = -9;
    for (int band = 0; band < EQ_BAND_COUNT; ++band) eqSetBand(band, eqSettingFromPositions(1, band));
    // Works in place, gains before equalizer. Because the gains clip, the opposite order would
    // give different samples.
    applyGains(expected.data(), static_cast<uint32_t>(expected.size() / 2), 2, 6, -9);
    eqProcess(nullptr, 0, 0);
    eqProcess(expected.data(), static_cast<uint32_t>(expected.size() / 2), 2);

    ASSERT_EQ(play(vector(name)), 0u);
    // The fade starts from the last shaped samples, not from the decoder's raw ones.
    std::vector<int16_t> tail = tailAfter(expected, 2);
    expected.insert(expected.end(), tail.begin(), tail.end());
    std::vector<int16_t> got = played();
    // Put back before the checks, because a failing ASSERT leaves the test body at once and would
    // skip this.
    player.gainLeft = 0;
    player.gainRight = 0;
    for (int band = 0; band < EQ_BAND_COUNT; ++band) eqSetBand(band, eqSettingFromPositions(0, band));
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

// The rows sit on both sides of the threshold: 42 frames get no tail and 43 do, while at 16 kHz
// the step lies between 28 and 29.
TEST_F(SessionTest, OnlyTracksLongerThanTheThresholdGetTheirLastBufferAndTail) {
    const struct {
        const char* name;
        size_t frames, first;
        uint32_t channels;
        bool tail;
    } cases[] = {
        {"l3-sin1k0db.bit", 42, 0, 2, false}, {"l3-sin1k0db.bit", 43, 0, 2, true},
        // 16 kHz counts 28; its last frames are large enough for the reader to confirm them.
        {"M2L3_bitrate_16_all.bit", 28, 400, 1, false}, {"M2L3_bitrate_16_all.bit", 29, 400, 1, true},
        {"l3-sin1k0db.bit", 5, 0, 2, false},  // shorter than the pre-roll: still played
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " cut to " << c.frames << " frames");
        SetUp();
        std::string file = cut(c.name, c.frames, c.first);
        // Decoded from the cut file, not sliced out of the whole stream: Layer III frames can
        // depend on earlier ones, so a piece that starts at frame 400 may begin with different
        // samples.
        std::vector<int16_t> expected = decoded(file);
        ASSERT_EQ(play(file), 0u);
        // Every frame counts as decoded, even when its samples sat in a buffer that was dropped.
        EXPECT_EQ(player.frameCounter, static_cast<int32_t>(c.frames));
        if (c.tail) {
            std::vector<int16_t> tail = tailAfter(expected, c.channels);
            expected.insert(expected.end(), tail.begin(), tail.end());
        } else {
            // Only whole buffers play; the partly filled one is dropped.
            size_t perBuffer = player.outBufferBytesCopy / 2;
            // The buffer size is in bytes and a sample takes two. With 4608-byte buffers, for
            // example, 10000 samples would be cut to 4 * 2304 = 9216.
            expected.resize(expected.size() / perBuffer * perBuffer);
        }
        std::vector<int16_t> got = played();
        // Without this, a run that played nothing would match an expectation that had been cut
        // down to nothing.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
    }
}

TEST_F(SessionTest, AnEmptyFileEndsWith999BeforeAnyDeviceOpens) {
    std::string empty = testFile(".mp3");
    writeBytes(empty, {});
    EXPECT_EQ(play(empty), 999u);
    EXPECT_EQ(outputOpen(), 0u);
    EXPECT_FALSE(readWav(output).valid);  // the device never opened
    // The early end must also give back what the session had taken: the file handle and the read
    // buffer.
    EXPECT_EQ(player.fileHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(player.readBuffer, nullptr);
}

TEST_F(SessionTest, FailuresBeforeTheRingEndWithTheirCode) {
    EXPECT_EQ(play("/no/such/file.mp3"), 3u);  // the folder is missing
    std::string noise = testFile(".mp3");
    writeBytes(noise, std::vector<uint8_t>(5000, 0x20));
    EXPECT_EQ(play(noise), 1u);  // no frame: the session ended before its output buffers
    EXPECT_EQ(outputOpen(), 0u);
}

TEST_F(SessionTest, AFileWithoutFramesEndsWith1AfterATrackThatPlayedAndKeepsNothingOfIt) {
    std::vector<uint8_t> onlyTag(4000, 0);
    // ID3v2 sizes carry 7 bits per byte and leave out the 10-byte header: 0x1F * 128 + 0x16 =
    // 3990, plus 10 is 4000.
    const uint8_t header[] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x1F, 0x16};  // 4000 bytes in all
    std::copy(std::begin(header), std::end(header), onlyTag.begin());
    std::vector<uint8_t> longClaim = onlyTag;  // a size that runs past the file: no tag, all junk
    // Byte 7 weighs 128 * 128, so the claimed size becomes 127 * 16384 + 3990 = 2084758 bytes in a
    // file of 4000.
    longClaim[7] = 0x7F;
    std::vector<uint8_t> cutHeader = fileBytes(vector("l3-si.bit"));
    cutHeader.resize(30);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"spaces", std::vector<uint8_t>(5000, 0x20)}, {"ten bytes", std::vector<uint8_t>(10, 0xFF)},
        {"only an ID3v2 tag", onlyTag},               {"an ID3v2 size past the file", longClaim},
        {"a frame cut in its side information", cutHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good track goes first so that there is a frame pointer and buffered data that the junk
        // file could wrongly inherit.
        ASSERT_EQ(play(vector("l3-si.bit")), 0u);
        std::string junk = testFile(".mp3");
        writeBytes(junk, c.bytes);
        EXPECT_EQ(play(junk), 1u);  // no frame found
        EXPECT_EQ(player.framePtr, nullptr);
        EXPECT_EQ(player.readValid, 0u);
        EXPECT_EQ(player.readBuffer, nullptr);
        EXPECT_EQ(outputOpen(), 0u);
    }
}

std::vector<int32_t> framesSeen;
int32_t skipBackAt = -1;
// A skip back asked for as the first track's last frame is decoded: too late to land.
void skipBackAtTheLastFrame(int32_t frame) {
    framesSeen.push_back(frame);
    if (frame == skipBackAt) {
        // Disarmed before asking, so the request is made once and cannot fire again in the second
        // track.
        skipBackAt = -1;
        player.seekTarget = frame - 190;
        player.seekState = 2;
    }
}

TEST_F(SessionTest, ASeekAskedForAtTheLastFrameIsDroppedAndTheNextTrackPlaysWhole) {
    const std::string first = vector("l3-si.bit"), second = vector("l3-si_block.bit");  // both mono 44.1 kHz
    const std::vector<int16_t> secondPcm = decoded(second);
    // The hook numbers frames from 1, so the count of frames is also the number of the last one.
    skipBackAt = static_cast<int32_t>(frameOffsets(first).size());
    framesSeen.clear();
    setFrameDecodedHook(&skipBackAtTheLastFrame);
    ASSERT_EQ(play(first), 0u);
    // The session itself must clear the request; left standing, it would be carried out in the
    // next track.
    EXPECT_EQ(player.seekState, 0u);
    EXPECT_EQ(player.seekTarget, 0);
    framesSeen.clear();
    ASSERT_EQ(play(second), 0u);
    // 64 frames numbered from 1 show that the counter started over and that no frame was skipped
    // or repeated.
    ASSERT_EQ(framesSeen.size(), 64u);
    for (size_t i = 0; i < framesSeen.size(); ++i) ASSERT_EQ(framesSeen[i], static_cast<int32_t>(i + 1));

    std::vector<int16_t> all = played();
    // Guards the iterator arithmetic below, which would otherwise step back past the start of the
    // vector.
    ASSERT_GE(all.size(), secondPcm.size() + tailLength() / 2);
    // Counted from the end: the second track's fade comes last and its PCM just before it.
    // tailLength is in bytes, hence the halving. Whatever the first track left in front is not
    // compared.
    std::vector<int16_t> last(all.end() - static_cast<std::ptrdiff_t>(secondPcm.size() + tailLength() / 2),
                              all.end() - static_cast<std::ptrdiff_t>(tailLength() / 2));
    EXPECT_TRUE(last == secondPcm);
}

std::mutex events;
std::vector<WPARAM> bars;
std::vector<LPARAM> lights;
void recordNotification(WPARAM bar, LPARAM light) {
    // Keeps a notification that arrives on another thread from changing the vectors while a test
    // reads them.
    std::lock_guard guard(events);
    bars.push_back(bar);
    lights.push_back(light);
}

TEST_F(SessionTest, ADamagedFrameIsDroppedCountedAndPlaybackGoesOn) {
    const char* name = "l3-si.bit";  // MPEG-1 mono
    std::vector<uint32_t> offsets = frameOffsets(vector(name));
    std::vector<uint8_t> bytes = fileBytes(vector(name));
    // Frame 50 claims a window switch with block type 0: side information that cannot be.
    size_t at = offsets[49] + 4 + ((bytes[offsets[49] + 1] & 1) ? 0 : 2);
    // Mono: 9 + 5 + 4 bits before granule 0, whose window_switching_flag is its bit 33.
    size_t flagBit = 18 + 33;
    // Bits count from the most significant end of each byte: flag bit 51 is in byte 6 under mask
    // 0x80 >> 3 = 0x10.
    auto setBit = [&](size_t bit, bool on) {
        uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
        bytes[at + bit / 8] = on ? (bytes[at + bit / 8] | mask) : (bytes[at + bit / 8] & ~mask);
    };
    setBit(flagBit, true);
    // The two bits after the flag are the block type; zero is not allowed there once the flag is
    // set.
    setBit(flagBit + 1, false);
    setBit(flagBit + 2, false);
    std::string damaged = testFile(".mp3");
    writeBytes(damaged, bytes);

    std::vector<int16_t> expected = decoded(damaged);
    // The damaged frame yields no samples at all, so exactly one mono frame of 1152 is missing.
    EXPECT_EQ(expected.size(), (offsets.size() - 1) * 1152);
    setNotifySink(&recordNotification);
    ASSERT_EQ(play(damaged), 0u);
    setNotifySink(nullptr);
    EXPECT_EQ(player.badFrameCount, 1u);
    // The dropped frame still advances the counter, so later frames keep their numbers.
    EXPECT_EQ(player.frameCounter, static_cast<int32_t>(offsets.size()));
    std::vector<int16_t> tail = tailAfter(expected, 1);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_TRUE(played() == expected);
    std::lock_guard guard(events);
    EXPECT_NE(std::find(lights.begin(), lights.end(), barLit(333)), lights.end());
}

std::vector<int32_t> decodedFrames;
void startFastScan(int32_t frame) {
    decodedFrames.push_back(frame);
    player.fastScan = 1;
}

TEST_F(SessionTest, FastScanDecodesOnlyFramesNumberedInEights) {
    decodedFrames.clear();
    setFrameDecodedHook(&startFastScan);
    ASSERT_EQ(play(vector("l3-sin1k0db.bit")), 0u);
    ASSERT_GT(decodedFrames.size(), 10u);
    EXPECT_EQ(decodedFrames[0], 1);
    // Scanning starts only once frame 1 has been decoded, so index 1 holds frame 8, index 2 frame
    // 16 and so on.
    for (size_t i = 1; i < decodedFrames.size(); ++i) EXPECT_EQ(decodedFrames[i], static_cast<int32_t>(8 * i));
    // Integer division: 318 / 8 = 39, and 39 * 8 = 312 is the last multiple of eight in the track.
    EXPECT_EQ(decodedFrames.back(), 318 / 8 * 8);
}

// Seeks asked for from the decoding itself, as the panel would between two frames; the
// device is held paused (and the pre-roll keeps it so) until the seek has landed, so that no
// completion moves the display meanwhile.
struct SeekPlan {
    int32_t askAt, target;
    // Each flag lets its step in followPlan happen once, even though a backward seek passes frame
    // askAt a second time.
    bool asked = false, landed = false;
    std::vector<int32_t> frames;
    std::vector<uint32_t> displayWhileSkipping;
} plan;

void followPlan(int32_t frame) {
    plan.frames.push_back(frame);
    if (!plan.asked && frame == plan.askAt) {
        plan.asked = true;
        player.seekTarget = plan.target;
        player.seekState = 2;
    } else if (plan.asked && !plan.landed) {
        plan.landed = true;
        EXPECT_EQ(player.playingFrame, static_cast<uint32_t>(plan.target));
        EXPECT_EQ(player.positionPinned, 1u);
        EXPECT_EQ(player.seekState, 0u);
        // A paused device finishes no buffers, so it has to run again for the session to play to
        // its end.
        waveOutRestart(player.waveOut);
    }
}

TEST_F(SessionTest, SeeksLandOnTheTargetForwardAndBackward) {
    const struct {
        int32_t askAt, target;
    } cases[] = {{5, 30}, {20, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.askAt << " to " << c.target);
        SetUp();
        // A new plan clears both flags and the list of frames from the case before.
        plan = SeekPlan{c.askAt, c.target};
        player.audioQuirks = 1;  // no pause and restart around the pre-roll
        // Opened ahead of the session, in the track's own format, so that it can already be paused
        // when the first frame is decoded.
        ASSERT_EQ(openOutput(0, 2, 44100), 0u);
        player.deviceFormat.channels = 2;
        player.deviceFormat.rate = 44100;
        player.deviceFormat.bits = 16;
        waveOutPause(player.waveOut);
        setFrameDecodedHook(&followPlan);
        setNotifySink(&recordNotification);
        ASSERT_EQ(play(vector("l3-sin1k0db.bit")), 0u);
        setNotifySink(nullptr);
        player.audioQuirks = 0;
        EXPECT_TRUE(plan.landed);
        {
            std::lock_guard guard(events);
            EXPECT_EQ(std::count(bars.begin(), bars.end(), readoutsChanged), 1) << "the landing asks for a redraw";
            bars.clear();
            lights.clear();
        }
        ASSERT_GE(plan.frames.size(), static_cast<size_t>(c.askAt) + 1);
        for (int32_t f = 1; f <= c.askAt; ++f) EXPECT_EQ(plan.frames[f - 1], f);
        // Asked at 5 for 30, the list reads 1 to 5, then 30, 31 and on: index 5 gives 30 + (5 - 5)
        // = 30.
        for (size_t i = c.askAt; i < plan.frames.size(); ++i) {
            EXPECT_EQ(plan.frames[i], c.target + static_cast<int32_t>(i - c.askAt));
        }
        EXPECT_EQ(plan.frames.back(), 318);
        EXPECT_TRUE(played().size() > 0);
    }
}

}  // namespace
