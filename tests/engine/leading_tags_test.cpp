/*
 * Checks what the reader does with tags ahead of the audio: Xing, Info and VBRI frames, and ID3
 * tags. Each test builds a stream in memory, hands it to a ReaderHarness and reads it to the end,
 * then compares the tag fields of the global player record with the frames that came out. A VBR
 * tag that is accepted disappears from the frames, and one that is refused is read as an ordinary
 * frame. The player record is reset before each table row, since results would otherwise carry
 * over.
 */
#include <cstring>
#include <string>
#include <vector>

#include "engine/panel_options.h"
#include "tests/engine/stream_fixture.h"

namespace {

using orvix::testing::append;
using orvix::testing::frame;
using orvix::testing::frames;
using orvix::testing::FrameSpec;
using orvix::testing::mono44;
using orvix::testing::stereo44;
using orvix::testing::putBigEndian;
using orvix::testing::ReaderHarness;

// With ID 0 and mode 3 the side information is 9 bytes, so a tag name sits at 4 + 9 = 13. The
// other places used below follow the same sum: 4 + 32 = 36 for stereo and 4 + 17 = 21 for mono.
constexpr FrameSpec lsfMono{.id = 0, .bitrateIndex = 8, .mode = 3};
constexpr int audioFrames = 30;

// The values expected in player.leadingTag.
enum Tag : uint32_t { none = 0, xing = 1, info = 2, vbri = 3 };

class LeadingTags : public orvix::testing::EngineTest {
protected:
    void SetUp() override {
        // The base class resets the player record, so the options have to be cleared after it.
        EngineTest::SetUp();
        player.panelOptions = 0;
    }
};

// A tag frame of `spec` with `magic` after its side information, then the audio frames. The
// byte count written into the tag is the file's size plus `byteDelta`.
std::vector<uint8_t> taggedStream(const FrameSpec& spec, const char* magic, uint32_t place, uint32_t frameField,
                                  int64_t byteDelta, std::vector<uint8_t> prefix = {}) {
    std::vector<uint8_t> stream = std::move(prefix);
    // The place is counted from the start of the tag frame, so the prefix length is added to get
    // an offset into the whole stream.
    size_t tagAt = stream.size() + place;
    append(stream, frame(spec));
    append(stream, frames(spec, audioFrames));
    // Taken once all frames are in, so the size covers the prefix, the tag frame and the audio.
    // The sum is signed because byteDelta may be negative.
    auto bytes = static_cast<uint32_t>(static_cast<int64_t>(stream.size()) + byteDelta);
    std::memcpy(stream.data() + tagAt, magic, 4);
    // The two layouts differ: VBRI holds the bytes at 10 and the frames at 14 from its name, while
    // Xing and Info hold the frames at 8 and the bytes at 12.
    if (std::string(magic) == "VBRI") {
        putBigEndian(stream, tagAt + 10, bytes);
        putBigEndian(stream, tagAt + 14, frameField);
    } else {
        putBigEndian(stream, tagAt + 4, 0x0F);  // flags: not examined
        putBigEndian(stream, tagAt + 8, frameField);
        putBigEndian(stream, tagAt + 12, bytes);
    }
    return stream;
}

TEST_F(LeadingTags, VbrTagsGiveTheTrackLengthWhenTheirByteCountFitsTheFile) {
    struct Case {
        const char* name;
        FrameSpec spec;
        const char* magic;
        uint32_t place;
        int64_t byteDelta;
        uint32_t tagFrames, infoFrames, variable, tag;
        size_t framesRead;
    };
    // A byte count is accepted up to 4095 bytes off in either direction and refused from 4096. A
    // refused tag frame is played as audio, which gives 31 frames instead of 30. Info fills
    // infoTag and leaves tagFrameCount and variableBitrate at 0.
    const Case cases[] = {
        {"Xing", stereo44, "Xing", 36, 0, audioFrames, 0, 1, xing, audioFrames},
        {"Xing, 4095 bytes off", stereo44, "Xing", 36, 4095, audioFrames, 0, 1, xing, audioFrames},
        {"Xing, 4096 bytes off", stereo44, "Xing", 36, -4096, 0, 0, 0, none, audioFrames + 1},
        {"Info", stereo44, "Info", 36, -100, 0, audioFrames, 0, info, audioFrames},
        {"Info, 5000 bytes off", stereo44, "Info", 36, 5000, 0, 0, 0, none, audioFrames + 1},
        {"Xing in a mono frame", mono44, "Xing", 21, 0, audioFrames, 0, 1, xing, audioFrames},
        {"Xing in an LSF mono frame", lsfMono, "Xing", 13, 0, audioFrames, 0, 1, xing, audioFrames},
        {"Xing where no side information ends", stereo44, "Xing", 30, 0, 0, 0, 0, none, audioFrames + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvix::testing::resetPlayer();
        ReaderHarness reader(device, taggedStream(c.spec, c.magic, c.place, audioFrames, c.byteDelta));
        auto result = reader.readAll();
        EXPECT_EQ(player.tagFrameCount, c.tagFrames);
        EXPECT_EQ(player.infoTag, c.infoFrames);
        EXPECT_EQ(player.variableBitrate, c.variable);
        EXPECT_EQ(player.leadingTag, c.tag);
        ASSERT_EQ(result.frames.size(), c.framesRead);
        EXPECT_EQ(result.frames[0].number, 1);  // the tag frame is not frame 1
    }
}

TEST_F(LeadingTags, VbriCountsMatchTheFileByTheFourKibPage) {
    struct Case {
        int64_t byteDelta;  // from the file's size, which is 12927 bytes (page 4, ending at 16384)
        uint32_t frameField, tagFrames;
    };
    // The VBRI frame field includes the tag frame, so 31 is stored as 30, but a field of 1 stays 1
    // and doesn't drop to 0. Byte counts match when they round up to the same number of 4096-byte
    // pages: 12289 to 16384 all give 4, while 16385 gives 5 and 12927 - 4096 = 8831 gives 3.
    const Case cases[] = {
        {0, audioFrames + 1, audioFrames},
        {16384 - 12927, audioFrames + 1, audioFrames},  // same page
        {-(12927 - 12289), audioFrames + 1, audioFrames},
        {16385 - 12927, audioFrames + 1, 0},            // the next page
        {-4096, audioFrames + 1, 0},
        {0, 1, 1},                                      // a count of 1 is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byteDelta);
        orvix::testing::resetPlayer();
        auto stream = taggedStream(stereo44, "VBRI", 36, c.frameField, c.byteDelta);
        // The deltas in the table are worked out for this size, 31 frames of 417 bytes, so the
        // test stops if the stream builder changes.
        ASSERT_EQ(stream.size(), 12927u);
        ReaderHarness reader(device, stream);
        reader.readAll();
        EXPECT_EQ(player.tagFrameCount, c.tagFrames);
        EXPECT_EQ(player.variableBitrate, c.tagFrames ? 1u : 0u);
        EXPECT_EQ(player.leadingTag, c.tagFrames ? vbri : none);
    }
}

std::vector<uint8_t> id3Tag(size_t totalLength, uint8_t version = 3, uint8_t flags = 0) {
    std::vector<uint8_t> tag(totalLength, 0x20);
    // The size field leaves out the 10-byte header. Only its low two bytes are filled, 7 bits
    // each: a 300-byte tag stores 290 as 2 and 34. Above 16383 that no longer fits, and the caller
    // must rewrite all four bytes.
    size_t size = totalLength - 10;
    std::memcpy(tag.data(), "ID3", 3);
    tag[3] = version;
    tag[4] = 0;
    tag[5] = flags;
    tag[6] = 0;
    tag[7] = 0;
    tag[8] = static_cast<uint8_t>(size >> 7);
    tag[9] = static_cast<uint8_t>(size & 0x7F);
    // Letters only, so the body holds no 0xFF byte that could pass for a frame sync.
    for (size_t i = 10; i < totalLength; ++i) tag[i] = static_cast<uint8_t>('a' + i % 26);
    return tag;
}

TEST_F(LeadingTags, AnId3TagIsCopiedWhenTheOptionAsksAndTheSearchFindsTheFrameBehindIt) {
    struct Case {
        const char* name;
        int32_t options;
        std::vector<uint8_t> tag;
        uint32_t copied;
        bool xingFound;
    };
    // The copy stops at 512 bytes, as the 1000-byte tag shows. Version 2.2 and unsynchronised tags
    // aren't copied, but the Xing frame behind them is still found.
    const Case cases[] = {
        {"ID3v2.3 of 300 bytes", optionKeepId3Tag, id3Tag(300), 300, true},
        {"ID3v2.4 of 1000 bytes", optionKeepId3Tag, id3Tag(1000, 4), 512, true},
        {"option off", 0, id3Tag(300), 0, true},      // the first sync stands in for the tag
        {"option off, long tag", 0, id3Tag(1000), 0, true},  // skipped whole: the option only copies
        {"ID3v2.2", optionKeepId3Tag, id3Tag(300, 2), 0, true},
        {"unsynchronised", optionKeepId3Tag, id3Tag(300, 3, 0x80), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvix::testing::resetPlayer();
        player.panelOptions = c.options;
        // Filled with a marker so that both outcomes are visible: a copy replaces it, and without
        // a copy the first three bytes must have been cleared.
        std::memset(player.id3Copy, 0x77, sizeof player.id3Copy);
        uint32_t flagsBefore = player.id3CopyFlags;
        ReaderHarness reader(device, taggedStream(stereo44, "Xing", 36, audioFrames, 0, c.tag));
        auto result = reader.readAll();
        EXPECT_EQ(player.id3Length, c.copied);
        if (c.copied) {
            EXPECT_EQ(std::memcmp(player.id3Copy, c.tag.data(), c.copied), 0);
            EXPECT_EQ(player.id3CopyFlags, flagsBefore + 2);  // one more copy, not busy
        } else {
            EXPECT_EQ(player.id3Copy[0] | player.id3Copy[1] | player.id3Copy[2], 0);
        }
        EXPECT_EQ(player.leadingTag, c.xingFound ? xing : none);
        ASSERT_FALSE(result.frames.empty());
        // The first audio frame lies behind the tag and the 417-byte Xing frame, so at 300 + 417 =
        // 717 for the 300-byte tag.
        EXPECT_EQ(result.frames[0].streamPos, c.tag.size() + (c.xingFound ? 417 : 0));
    }
}

// Frames that a search starting at the tag's first byte would lock on to: a confirmed chain
// of LSF headers one frame length apart (LSF needs the chain; the audio is MPEG-1).
std::vector<uint8_t> falseChain() {
    constexpr FrameSpec lsfStereo{.id = 0, .bitrateIndex = 8};
    std::vector<uint8_t> chain;
    for (int i = 0; i < 12; ++i) append(chain, frame(lsfStereo));
    return chain;
}

TEST_F(LeadingTags, AWellFormedId3TagOfAnySizeIsSkippedWholeAndAnyOtherIsNoTag) {
    struct Case {
        const char* name;
        std::vector<uint8_t> tag;
        bool skipped;
    };
    // Plants the false frames 20 bytes into the tag. A reader that searches the tag body instead
    // of jumping over it will find them. The tag must be long enough to hold the whole chain.
    auto withChain = [](size_t length, uint8_t version, uint8_t flags) {
        std::vector<uint8_t> tag = id3Tag(length, version, flags);
        std::vector<uint8_t> chain = falseChain();
        std::copy(chain.begin(), chain.end(), tag.begin() + 20);
        return tag;
    };
    auto sized = [](std::vector<uint8_t> tag, uint32_t size) {  // a sync-safe size field
        // Spreads the size over four bytes of 7 bits, highest first: 199990 becomes 0, 12, 26 and
        // 54.
        for (int i = 0; i < 4; ++i) tag[6 + i] = static_cast<uint8_t>((size >> (21 - 7 * i)) & 0x7F);
        return tag;
    };
    const size_t big = 200000;
    // A footer adds 10 bytes that the size field leaves out, like the header: 10 + 199980 + 10 =
    // 200000. Without a footer the field holds 199990.
    std::vector<uint8_t> footer = sized(withChain(big, 4, 0x10), static_cast<uint32_t>(big - 20));
    std::vector<uint8_t> bigTag = sized(withChain(big, 3, 0), static_cast<uint32_t>(big - 10));
    // The refused tags stay close to an accepted one and break a single rule each, so a refusal
    // can be traced to that rule.
    std::vector<uint8_t> notSyncSafe = bigTag;
    notSyncSafe[9] |= 0x80;
    std::vector<uint8_t> footerInV3 = sized(withChain(big, 3, 0x10), static_cast<uint32_t>(big - 20));
    std::vector<uint8_t> revisionFF = bigTag;
    revisionFF[4] = 0xFF;
    std::vector<uint8_t> version5 = bigTag;
    version5[3] = 5;
    const Case cases[] = {
        {"v2.3 of 200 KB", bigTag, true},
        {"v2.4 of 200 KB with its footer", footer, true},
        {"v2.2, unsynchronised and compressed", sized(withChain(big, 2, 0xC0), big - 10), true},
        {"v2.4, every flag", sized(withChain(big, 4, 0xF0), big - 20), true},
        {"a size byte with its top bit", notSyncSafe, false},
        {"a footer flag in v2.3", footerInV3, false},
        {"revision 0xFF", revisionFF, false},
        {"version 5", version5, false},
    };
    const uint32_t windows[] = {0, 64 * 1024};  // the whole file, and a window smaller than the tag
    for (const Case& c : cases) {
        for (uint32_t window : windows) {
            SCOPED_TRACE(std::string(c.name) + (window ? ", small window" : ""));
            orvix::testing::resetPlayer();
            std::vector<uint8_t> stream = c.tag;
            append(stream, frames(stereo44, audioFrames));
            ReaderHarness reader(device, stream, window);
            auto result = reader.readAll();
            if (c.skipped) {
                // The audio has ID 1 and the planted chain ID 0, so the count, position and ID
                // together show that nothing inside the tag was taken for a frame.
                ASSERT_EQ(result.frames.size(), static_cast<size_t>(audioFrames));
                EXPECT_EQ(result.frames[0].streamPos, c.tag.size());
                EXPECT_EQ(result.frames[0].header.ID, 1u);
                EXPECT_EQ(player.streamStart, c.tag.size());
                // A seek back starts the stream over behind the tag, the window kept or read anew.
                player.seekState = 1;
                player.streamRestart = 1;
                auto again = reader.readAll(false);
                ASSERT_EQ(again.frames.size(), static_cast<size_t>(audioFrames));
                EXPECT_EQ(again.frames[0].streamPos, c.tag.size());
                player.seekState = 0;
            } else {
                EXPECT_EQ(player.streamStart, 0u);  // the search starts at the file's first byte
                // With the tag refused, the search runs into the planted chain, so the number of
                // frames no longer matches the audio.
                EXPECT_NE(result.frames.size(), static_cast<size_t>(audioFrames));
            }
        }
    }
}

TEST_F(LeadingTags, AVbrTagBehindALargeId3TagCountsTheAudioWithoutTheTag) {
    const size_t big = 300000;
    std::vector<uint8_t> tag = id3Tag(big, 4, 0);
    // id3Tag fills only 14 bits of the size, too few here, so all four bytes are written again:
    // 299990 becomes 0, 18, 39 and 86.
    for (int i = 0; i < 4; ++i) tag[6 + i] = static_cast<uint8_t>(((big - 10) >> (21 - 7 * i)) & 0x7F);
    // The Xing counts the audio only (as when a tagger added the picture later), or the whole file.
    for (int64_t delta : {-static_cast<int64_t>(big), int64_t{0}}) {
        SCOPED_TRACE(delta);
        orvix::testing::resetPlayer();
        ReaderHarness reader(device, taggedStream(stereo44, "Xing", 36, audioFrames, delta, tag));
        auto result = reader.readAll();
        EXPECT_EQ(player.leadingTag, xing);
        EXPECT_EQ(player.tagFrameCount, static_cast<uint32_t>(audioFrames));
        ASSERT_EQ(result.frames.size(), static_cast<size_t>(audioFrames));
        EXPECT_EQ(result.frames[0].streamPos, big + 417);
    }
}

TEST_F(LeadingTags, TagFieldsPastTheDataAreNotRead) {
    // An ID3 header that claims 16000 bytes in a file of 110: only what was read is copied,
    // and the VBR tag places lie past the data.
    player.panelOptions = optionKeepId3Tag;
    std::vector<uint8_t> stream = id3Tag(110);
    // 0x7C and 0x76 are 124 and 118, so the size reads 124 * 128 + 118 = 15990, and 16000 with the
    // header.
    stream[8] = 0x7C;
    stream[9] = 0x76;
    ReaderHarness reader(device, stream);
    EXPECT_TRUE(reader.readAll().frames.empty());
    EXPECT_EQ(player.id3Length, 110u);
    EXPECT_EQ(player.leadingTag, none);

    // A "Xing" name whose counts would lie past the end of the file is no tag.
    orvix::testing::resetPlayer();
    std::vector<uint8_t> cut = frame(stereo44);
    // Leaves 46 bytes: the name at 36 to 39, the flags at 40 to 43 and two bytes of the frame
    // count. The fields would need 36 + 16 = 52 bytes.
    cut.resize(36 + 10);
    std::memcpy(cut.data() + 36, "Xing", 4);
    ReaderHarness cutReader(device, cut);
    cutReader.readAll();
    EXPECT_EQ(player.leadingTag, none);
    EXPECT_EQ(player.variableBitrate, 0u);
}

}  // namespace
