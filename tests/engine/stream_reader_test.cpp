/*
 * Runs the frame search over synthetic streams and checks which frames it reports, at which stream
 * positions, and how the stream ends. A test builds bytes from frame specs, hands them to a
 * ReaderHarness, which writes them to a file and points the global player at it, and then collects
 * frames with readAll or next. Because the player is shared, a test that reads several streams
 * resets it before it builds the next harness, which then fills in the file and window fields.
 * Messages gather in NotifyLog until take() empties it, so tests that compare them must drain it
 * between runs.
 */
#include <algorithm>
#include <vector>

#include "engine/result_codes.h"
#include "platform/kernel/errors.h"
#include "tests/engine/stream_fixture.h"

namespace {

using orvix::testing::append;
using orvix::testing::frame;
using orvix::testing::frames;
using orvix::testing::FrameSpec;
using orvix::testing::mono44;
using orvix::testing::stereo44;
using orvix::testing::NotifyLog;
using orvix::testing::ReaderHarness;
using platform::fault::Point;

// With frame and lengthOf these give 384 bytes for stereo48, 208 for lsf22 and 216 for lsf16mono,
// against 417 for the two 44.1 kHz specs.
constexpr FrameSpec stereo48{.frequency = 1};
constexpr FrameSpec lsf22{.id = 0, .bitrateIndex = 8};
constexpr FrameSpec lsf16mono{.id = 0, .bitrateIndex = 6, .frequency = 2, .mode = 3};

// Log entries are compared whole, as WPARAM and LPARAM, with the code in the high word of LPARAM
// and 1 in the low word.
const std::pair<WPARAM, LPARAM> syncLost{2, (200 << 16) | 1};
const std::pair<WPARAM, LPARAM> streamError{2, (333 << 16) | 1};

class StreamReader : public orvix::testing::EngineTest {};

// Measures a built frame, so the length comes from the engine's own frameLengthOf. The literal
// sizes in the tests are what check that function independently.
uint32_t lengthOf(const FrameSpec& s) { return static_cast<uint32_t>(frame(s).size()); }

TEST_F(StreamReader, EveryFormatIsReadFromItsFirstFrame) {
    struct Case {
        const char* name;
        FrameSpec spec;
        uint32_t channels, rate, mainData;
    };
    // Main data is what remains of a frame after its side information and the 4-byte header: 417 -
    // 32 - 4 = 381 bytes for the first case. None of these frames has a CRC word.
    const Case cases[] = {
        {"MPEG-1 44.1 kHz stereo", stereo44, 2, 44100, 417 - 32 - 4},
        {"MPEG-1 44.1 kHz mono", mono44, 1, 44100, 417 - 17 - 4},
        {"MPEG-1 48 kHz stereo", stereo48, 2, 48000, 384 - 32 - 4},
        {"LSF 22.05 kHz stereo", lsf22, 2, 22050, 208 - 17 - 4},
        {"LSF 16 kHz mono", lsf16mono, 1, 16000, 216 - 9 - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvix::testing::resetPlayer();
        ReaderHarness reader(device, frames(c.spec, 40));
        auto result = reader.readAll();
        ASSERT_EQ(result.frames.size(), 40u);
        uint32_t length = lengthOf(c.spec);
        for (size_t i = 0; i < result.frames.size(); ++i) {
            EXPECT_EQ(result.frames[i].number, static_cast<int32_t>(i + 1));
            // The frames lie back to back from offset 0, so any skipped or repeated byte would
            // show in a later position.
            EXPECT_EQ(result.frames[i].streamPos, i * length);
        }
        EXPECT_EQ(result.lastStreamError, 0u);
        EXPECT_EQ(player.channelCount, c.channels);
        EXPECT_EQ(player.sampleRate, c.rate);
        EXPECT_EQ(player.frameMainDataBytes, c.mainData);
        EXPECT_EQ(player.variableBitrate, 0u);
        EXPECT_TRUE(NotifyLog::take().empty());
    }
}

TEST_F(StreamReader, CommonFormatNeedsNoConfirmationButLsfDoes) {
    // Ten 44.1 kHz stereo frames are 4170 bytes: the first header is accepted on sight.
    ReaderHarness common(device, frames(stereo44, 3));
    EXPECT_EQ(common.readAll().frames.size(), 3u);

    // An LSF candidate needs 4096 bytes after it to confirm the stream.
    orvix::testing::resetPlayer();
    NotifyLog::take();
    // Ten LSF frames are 2080 bytes, fewer than the 4096 needed, so not one of them is reported
    // and the stream ends with an error.
    ReaderHarness shortLsf(device, frames(lsf22, 10));
    auto result = shortLsf.readAll();
    EXPECT_TRUE(result.frames.empty());
    EXPECT_EQ(result.lastStreamError, 1u);
    EXPECT_EQ(NotifyLog::take(), (std::vector<std::pair<WPARAM, LPARAM>>{streamError}));
}

TEST_F(StreamReader, JunkIsSkippedAndCountsInTheStreamPosition) {
    for (const FrameSpec& spec : {stereo44, lsf22}) {
        orvix::testing::resetPlayer();
        // Messages from the previous spec must not count towards the comparison at the end of this
        // pass.
        NotifyLog::take();
        // Neither filler contains 0xFF, so no sync word can begin inside the junk.
        std::vector<uint8_t> stream(1000, 0x00);  // leading junk
        append(stream, frames(spec, 20));
        std::vector<uint8_t> junk(100, 0x55);
        append(stream, junk);
        append(stream, frames(spec, 20));
        ReaderHarness reader(device, stream);
        auto result = reader.readAll();
        uint32_t length = lengthOf(spec);
        ASSERT_EQ(result.frames.size(), 40u);
        EXPECT_EQ(result.frames[0].streamPos, 1000u);
        EXPECT_EQ(result.frames[19].streamPos, 1000u + 19 * length);
        // For 417-byte frames this is 1000 + 8340 + 100 = 9440. The position includes the junk,
        // while the frame number simply goes on from 20 to 21.
        EXPECT_EQ(result.frames[20].streamPos, 1000u + 20 * length + 100);
        EXPECT_EQ(result.frames[20].number, 21);
        // Only the frame behind the junk had to be searched for.
        EXPECT_EQ(NotifyLog::take(), (std::vector<std::pair<WPARAM, LPARAM>>{syncLost}));
    }
}

TEST_F(StreamReader, BeforeTheFirstSyncTheSearchLooksThroughTheFirst0x18000Bytes) {
    struct Case {
        uint32_t junk;
        size_t frames;
    };
    // The limit is checked each time the 16 KiB window runs out: the window that begins just
    // before 0x18000 is still searched, the next one is not read.
    for (const Case& c : {Case{0x17000, 10}, Case{0x18000 + 16000, 10}, Case{0x18000 + 16384, 0}}) {
        SCOPED_TRACE(c.junk);
        orvix::testing::resetPlayer();
        std::vector<uint8_t> stream(c.junk, 0x00);
        append(stream, frames(stereo44, 10));
        // 0x18000 is six windows of 16384 bytes. The seventh reaches to about 114688, so junk of
        // 114304 bytes still leaves the first header inside it, and junk of 114688 bytes puts the
        // header just beyond.
        ReaderHarness reader(device, stream, 16384);
        auto result = reader.readAll();
        EXPECT_EQ(result.frames.size(), c.frames);
        // Giving up the search is not recorded as a stream error.
        EXPECT_EQ(result.lastStreamError, 0u);
    }
}

TEST_F(StreamReader, AFalseHeaderBeforeAnLsfStreamIsReplacedDuringConfirmation) {
    // A 44.1 kHz mono header inside leading junk becomes the first reference; the LSF headers
    // that follow replace it while confirmation is pending, and the second pass from the
    // window's start accepts only LSF headers.
    std::vector<uint8_t> stream(300, 0x11);
    auto falseHeader = orvix::testing::headerBytes(mono44);
    // Only the four header bytes are planted. A mono frame there would end at 20 + 417 = 437,
    // which is inside the first LSF frame (300 to 507) and holds zeros, so the false header finds
    // no successor.
    std::copy(falseHeader.begin(), falseHeader.end(), stream.begin() + 20);
    append(stream, frames(lsf22, 40));
    ReaderHarness reader(device, stream);
    auto result = reader.readAll();
    ASSERT_EQ(result.frames.size(), 40u);
    EXPECT_EQ(result.frames[0].streamPos, 300u);
    EXPECT_EQ(result.frames[0].header.ID, 0u);
    EXPECT_EQ(player.sampleRate, 22050u);
}

// A new sample rate is neither skipped like junk nor reported as an error: the ten frames before
// it are delivered and the search then stops.
TEST_F(StreamReader, AChangeOfSampleRateEndsTheTrack) {
    std::vector<uint8_t> stream = frames(stereo44, 10);
    append(stream, frames(stereo48, 10));
    ReaderHarness reader(device, stream);
    auto result = reader.readAll();
    EXPECT_EQ(result.frames.size(), 10u);
    EXPECT_EQ(result.lastStreamError, 0u);
}

TEST_F(StreamReader, HeadersOfTheOtherChannelLayoutOrAnInvalidBitRateAreSkipped) {
    std::vector<uint8_t> stream = frames(stereo44, 8);
    append(stream, frame(FrameSpec{.mode = 3}));  // mono, the same length
    append(stream, frames(stereo44, 4));
    std::vector<uint8_t> badRate = frame(stereo44);
    // The low four bits are kept, so the sampling frequency and padding stay valid and the bit
    // rate alone spoils the header.
    badRate[2] = static_cast<uint8_t>(0xF0 | (badRate[2] & 0x0F));  // bit-rate index 15
    append(stream, badRate);
    append(stream, frames(stereo44, 4));
    ReaderHarness reader(device, stream);
    auto result = reader.readAll();
    ASSERT_EQ(result.frames.size(), 16u);
    // The mono frame fills slot 8 and the bad one slot 13, counted in 417-byte steps, so the ninth
    // good frame lies in slot 9 and the thirteenth in slot 14. Each gap costs one sync message.
    EXPECT_EQ(result.frames[8].streamPos, 9u * 417);
    EXPECT_EQ(result.frames[12].streamPos, 14u * 417);
    EXPECT_EQ(NotifyLog::take(), (std::vector<std::pair<WPARAM, LPARAM>>{syncLost, syncLost}));
}

// In the third case the sixth frame is the first to differ from the settled reference, and that
// single frame is enough. The fourth case shows that a change in the very last frame still counts.
TEST_F(StreamReader, BitRateChangesAfterTheFifthFrameMarkVariableBitRate) {
    struct Case {
        std::vector<uint32_t> bitrates;
        uint32_t variable;
    };
    const Case cases[] = {
        {{9, 9, 9, 9, 9, 9, 9, 9, 9}, 0},
        {{5, 7, 11, 9, 9, 9, 9, 9, 9}, 0},  // the reference follows the first five frames
        {{9, 9, 9, 9, 9, 11, 9, 9, 9}, 1},
        {{9, 9, 9, 9, 9, 9, 9, 9, 14}, 1},
    };
    for (const Case& c : cases) {
        orvix::testing::resetPlayer();
        std::vector<uint8_t> stream;
        uint32_t sum = 0;
        for (uint32_t index : c.bitrates) {
            append(stream, frame(FrameSpec{.bitrateIndex = index}));
            // Row 1 is MPEG-1, matching the default id of the spec. The third case sums to 8 * 128
            // + 192 = 1216.
            sum += bitrateKbpsTable[1][index];
        }
        ReaderHarness reader(device, stream);
        auto result = reader.readAll();
        ASSERT_EQ(result.frames.size(), c.bitrates.size());
        EXPECT_EQ(player.variableBitrate, c.variable);
        EXPECT_EQ(player.bitrateSum, sum);
        EXPECT_EQ(player.bitrateKbps, bitrateKbpsTable[1][c.bitrates.back()]);
    }
}

TEST_F(StreamReader, PrivateBitsAndCrcWords) {
    std::vector<uint8_t> stream;
    for (uint32_t bit : {1, 1, 0, 1}) {
        std::vector<uint8_t> f = frame(FrameSpec{.crc = true, .privateBit = bit});
        // The CRC word sits right behind the 4-byte header, high byte first, so these two bytes
        // read back as 0xBE00 or 0xBE01.
        f[4] = 0xBE;
        f[5] = static_cast<uint8_t>(bit);
        append(stream, f);
    }
    ReaderHarness reader(device, stream);
    std::vector<uint32_t> runs;
    // The run length and CRC live in the player and are overwritten by each search, so they are
    // checked frame by frame instead of through readAll.
    while (reader.next()) {
        runs.push_back(player.privateBitRun);
        EXPECT_EQ(player.frameHeader.crc_check, 0xBE00u | player.frameHeader.private_bit);
        EXPECT_EQ(player.frameMainDataBytes, 417u - 32 - 2 - 4);
    }
    // The run counts consecutive frames with the bit set and falls to 0 at the first one without
    // it.
    EXPECT_EQ(runs, (std::vector<uint32_t>{1, 2, 0, 1}));
}

TEST_F(StreamReader, AFrameCutShortByTheEndOfTheFileIsTakenOnlyInsideTheGuard) {
    struct Case {
        size_t missing;  // bytes of the last frame that the file does not hold
        size_t frames;
    };
    // The guard is 48 bytes: with 48 missing the twelfth frame is still taken, with 49 it is not.
    // The last two cases leave just 48 and 47 bytes of that frame in the file, and it is dropped
    // in both.
    const Case cases[] = {{0, 12}, {6, 12}, {48, 12}, {49, 11}, {417 - 48, 11}, {417 - 47, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        orvix::testing::resetPlayer();
        std::vector<uint8_t> stream = frames(stereo44, 12);
        stream.resize(stream.size() - c.missing);
        ReaderHarness reader(device, stream);
        EXPECT_EQ(reader.readAll().frames.size(), c.frames);
    }
}

TEST_F(StreamReader, TinyEmptyAndBlankFilesHaveNoFrames) {
    std::vector<uint8_t> header = orvix::testing::headerBytes(stereo44);
    std::vector<uint8_t> header47 = header;
    header47.resize(47, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t error;
    };
    // Only the empty file ends with an error code. The file of ones matches the sync pattern
    // everywhere, but its bit-rate index is 15, so no header is accepted.
    const Case cases[] = {
        {"empty", {}, resultEndOfStream},
        {"one byte", {0xFF}, 0},
        {"a header alone", header, 0},
        {"47 bytes", header47, 0},
        {"zeros", std::vector<uint8_t>(65536, 0x00), 0},
        {"ones", std::vector<uint8_t>(65536, 0xFF), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvix::testing::resetPlayer();
        ReaderHarness reader(device, c.bytes);
        auto result = reader.readAll();
        EXPECT_TRUE(result.frames.empty());
        EXPECT_EQ(result.lastStreamError, c.error);
    }
}

TEST_F(StreamReader, SmallWindowsGiveTheSameFramesAsAWholeFileWindow) {
    std::vector<uint8_t> stream(777, 0x00);
    for (uint32_t index : {9, 10, 11, 12, 13, 14, 5, 6, 7, 8}) {
        // Odd indexes get a padding byte, so the length changes with every group. The longest
        // frame is 1044 bytes, which the smallest window of 1500 can hold, and the stream of about
        // 160000 bytes exceeds the largest window more than twice.
        append(stream, frames(FrameSpec{.bitrateIndex = index, .padding = index & 1}, 30));
    }
    ReaderHarness whole(device, stream);
    auto expected = whole.readAll();
    ASSERT_EQ(expected.frames.size(), 300u);
    for (uint32_t window : {1500u, 4096u, 5000u, 8192u, 65536u}) {
        SCOPED_TRACE(window);
        orvix::testing::resetPlayer();
        ReaderHarness windowed(device, stream, window);
        EXPECT_FALSE(player.wholeFileBuffered);
        auto got = windowed.readAll();
        ASSERT_EQ(got.frames.size(), expected.frames.size());
        for (size_t i = 0; i < got.frames.size(); ++i) {
            ASSERT_EQ(got.frames[i].streamPos, expected.frames[i].streamPos) << i;
            ASSERT_EQ(got.frames[i].length, expected.frames[i].length) << i;
        }
    }
}

TEST_F(StreamReader, ASeekRestartOfAWholeBufferedFileReadsNothingAgain) {
    struct Case {
        FrameSpec spec;
        int32_t firstNumber;  // a stream that needs confirmation walks its chain again
    };
    for (const Case& c : {Case{stereo44, 1}, Case{mono44, 7}}) {
        orvix::testing::resetPlayer();
        ReaderHarness reader(device, frames(c.spec, 30));
        // readAll searches once more after storing its last frame, so the player already stands on
        // frame 21 here.
        auto first = reader.readAll(false, 20);
        ASSERT_EQ(first.frames.size(), 20u);
        EXPECT_EQ(player.fileHandle, INVALID_HANDLE_VALUE);  // closed once the window held the file
        // Any read from here on would fail and be counted, so a count of 0 proves that the restart
        // worked from the window alone.
        platform::fault::failCalls(Point::read, ERROR_INVALID_HANDLE, 100);
        player.seekState = 1;
        player.frameCounter = -1;
        player.streamRestart = 1;
        ASSERT_TRUE(reader.next());
        EXPECT_EQ(player.frameCounter, c.firstNumber);
        // For the mono stream, frame 7 starts at 6 * 417 = 2502.
        EXPECT_EQ(player.streamPos, static_cast<uint32_t>(c.firstNumber - 1) * lengthOf(c.spec));
        EXPECT_EQ(platform::fault::injectedSoFar(Point::read), 0u);
        // The next case has to read its own file, so the injected failures must go.
        platform::fault::clearAll();
    }
}

// The file has 20850 bytes and the window 8192, so after 40 frames the beginning has left the
// window and must be read from the file again. The frame counter is not reset here, so the final
// number 50 shows that the restart itself does it.
TEST_F(StreamReader, ARestartOfAWindowedFileReadsFromTheBeginning) {
    ReaderHarness reader(device, frames(stereo44, 50), 8192);
    auto first = reader.readAll(false, 40);
    ASSERT_EQ(first.frames.size(), 40u);
    player.seekState = 1;
    player.streamRestart = 1;
    auto again = reader.readAll(false);
    ASSERT_EQ(again.frames.size(), 50u);
    EXPECT_EQ(again.frames[0].streamPos, 0u);
    EXPECT_EQ(again.frames[49].number, 50);
}

TEST_F(StreamReader, ReadErrorsAreRetriedOrEndTheStream) {
    platform::fault::failCalls(Point::read, ERROR_NOT_READY, 2);
    {
        // The inner scope closes this reader's file before the player is reset for the second
        // half.
        ReaderHarness reader(device, frames(stereo44, 10));
        EXPECT_EQ(reader.readAll().frames.size(), 10u);
    }
    EXPECT_EQ(NotifyLog::take().size(), 4u);  // two retries, each on both bars

    orvix::testing::resetPlayer();
    // One failure is enough: this error is not retried, although the next read would have
    // succeeded.
    platform::fault::failCalls(Point::read, ERROR_INVALID_HANDLE, 1);
    ReaderHarness reader(device, frames(stereo44, 10));
    auto result = reader.readAll();
    EXPECT_TRUE(result.frames.empty());
    EXPECT_EQ(result.lastStreamError, ERROR_INVALID_HANDLE);
    EXPECT_EQ(NotifyLog::take(), (std::vector<std::pair<WPARAM, LPARAM>>{streamError}));
}

TEST_F(StreamReader, AbortingTheReadEndsTheStreamWithEndOfFile) {
    // The window holds less than a quarter of the stream, so the reader needs further reads after
    // the abort is set.
    ReaderHarness reader(device, frames(stereo44, 50), 4096 + 417);
    ASSERT_TRUE(reader.next());
    player.abortDecode = 1;
    // Frames may still come after the abort, so the loop runs until the search reports the end.
    while (reader.next()) {
    }
    EXPECT_EQ(player.lastStreamError, resultEndOfFile);
}

}  // namespace
