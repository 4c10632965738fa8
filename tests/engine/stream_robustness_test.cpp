// The reader on damaged input: random bytes, streams cut anywhere, windows of any size. Run
// under the address sanitizer, any look outside the window fails the test; the window here is
// an exact-size block, and as large as the file only, so no guard hides a stray read.

#include <random>
#include <string>
#include <vector>

#include "engine/panel_options.h"
#include "tests/engine/stream_fixture.h"

namespace {

using orvix::testing::ReaderHarness;
using orvix::testing::TempDevice;

std::vector<uint8_t> vectorBytes(const std::string& name) {
    return TempDevice::read(std::string(ORVIX_VECTOR_DIR) + "/" + name + ".bit");
}

class StreamRobustness : public orvix::testing::EngineTest {
protected:
    // The option is set again in read(), because the player is reset there before each stream.
    void SetUp() override {
        EngineTest::SetUp();
        player.panelOptions = optionKeepId3Tag;
    }
    orvix::testing::ReadResult read(const std::vector<uint8_t>& stream, uint32_t window) {
        orvix::testing::resetPlayer();
        player.panelOptions = optionKeepId3Tag;
        ReaderHarness reader(device, stream, window);
        // No stream can hold more frames than bytes, so this limit only stops a reader that no
        // longer moves forward.
        return reader.readAll(true, stream.size());
    }
};

// Random bytes seeded with things that look like headers and tags.
std::vector<uint8_t> noise(std::mt19937& random) {
    // Size 0 is possible, which is why the steps below check for an empty buffer before they index
    // it.
    std::uniform_int_distribution<int> sizes(0, 24000);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(static_cast<size_t>(sizes(random)));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
    static const std::vector<std::vector<uint8_t>> seeds = {
        {0xFF, 0xFB, 0x90, 0x00}, {0xFF, 0xF3, 0x80, 0xC0}, {0xFF, 0xFA, 0xE8, 0x44},
        {'X', 'i', 'n', 'g'},     {'V', 'B', 'R', 'I'},     {'I', 'D', '3', 0x03, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x7F},
    };
    std::uniform_int_distribution<size_t> pick(0, seeds.size() - 1);
    // Up to 40 seeds are laid over the noise at random places. They may overwrite one another, and
    // one that starts near the end is cut off there, which gives incomplete headers and tags as
    // well.
    for (int i = 0; i < 40 && !bytes.empty(); ++i) {
        const auto& seed = seeds[pick(random)];
        size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
        for (size_t k = 0; k < seed.size() && at + k < bytes.size(); ++k) bytes[at + k] = seed[k];
    }
    // About one stream in four starts with a tag marker whose version and size are whatever bytes
    // follow.
    if (bytes.size() >= 3 && byte(random) < 64) {
        bytes[0] = 'I';
        bytes[1] = 'D';
        bytes[2] = '3';
    }
    return bytes;
}

TEST_F(StreamRobustness, RandomBytesNeverLeadOutsideTheWindow) {
    // The seed is fixed, so a failing round comes back on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = noise(random);
        // At least 1, because the harness takes a window size of 0 as a request for the file size
        // plus 4096 bytes.
        auto exact = static_cast<uint32_t>(std::max<size_t>(bytes.size(), 1));
        // The three windows are the whole file with 4096 bytes to spare, the file with nothing to
        // spare, and an arbitrary size down to a single byte.
        uint32_t windows[] = {0, exact, std::uniform_int_distribution<uint32_t>(1, 9000)(random)};
        for (uint32_t window : windows) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " size " << bytes.size() << " window " << window);
            auto result = read(bytes, window);
            // The shortest Layer III frame is 24 bytes (8 kbit/s at 24 kHz), so 240 bytes can give
            // 10 frames at most, plus one for a frame that the end cuts short.
            ASSERT_LE(result.frames.size(), bytes.size() / 24 + 1);
            for (size_t i = 0; i < result.frames.size(); ++i) {
                ASSERT_EQ(result.frames[i].number, static_cast<int32_t>(i + 1));
            }
        }
    }
}

// Cutting may cost frames at the end but must not add or move any. The test leaves open how many
// survive, since that depends on the place of the cut and on the window.
TEST_F(StreamRobustness, ACutStreamGivesAPrefixOfTheWholeOnesFrames) {
    for (const char* name : {"l3-he_44khz", "l3-test46", "l3-hecommon", "M2L3_bitrate_16_all"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> whole = vectorBytes(name);
        ASSERT_FALSE(whole.empty());
        auto all = read(whole, 0);
        // Seeded anew for each stream, so the cuts of one do not depend on which streams ran
        // before it.
        std::mt19937 random(7);
        for (int cut = 0; cut < 12; ++cut) {
            // Both ends are included, so a cut can leave nothing or the whole stream.
            size_t length = std::uniform_int_distribution<size_t>(0, whole.size())(random);
            std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            for (uint32_t window : {0u, static_cast<uint32_t>(std::max<size_t>(length, 1)), 6000u}) {
                SCOPED_TRACE(::testing::Message() << "cut at " << length << " window " << window);
                auto got = read(part, window);
                ASSERT_LE(got.frames.size(), all.frames.size());
                for (size_t i = 0; i < got.frames.size(); ++i) {
                    ASSERT_EQ(got.frames[i].streamPos, all.frames[i].streamPos) << i;
                }
            }
        }
    }
}

TEST_F(StreamRobustness, WindowedReadingOfTheTestStreamsMatchesWholeFileReading) {
    for (const char* name : {"l3-he_32khz", "l3-he_mode-stereo", "l3-sin1k0db", "M2L3_bitrate_22_all", "M2L3_compl24"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = vectorBytes(name);
        auto whole = read(bytes, 0);
        // Without this check, two empty results would count as a match.
        ASSERT_GT(whole.frames.size(), 0u);
        // Sessions never use less than 16 KiB, enough for any confirmation chain.
        for (uint32_t window : {16384u, 20000u, 65536u}) {
            SCOPED_TRACE(window);
            auto windowed = read(bytes, window);
            // The counts must agree before the loop, which indexes both lists by the whole-file
            // count.
            ASSERT_EQ(windowed.frames.size(), whole.frames.size());
            for (size_t i = 0; i < whole.frames.size(); ++i) {
                ASSERT_EQ(windowed.frames[i].streamPos, whole.frames[i].streamPos) << i;
            }
        }
    }
}

}  // namespace
