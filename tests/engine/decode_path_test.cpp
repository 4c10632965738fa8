// The decode path on damaged data: every fault ends in a dropped frame, never outside a buffer
// (these tests matter most under the address sanitizer), and missing history plays as silence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "decoder/status.h"
#include "engine/decode_path.h"
#include "engine/host_stream.h"
#include "engine/player_state.h"
#include "engine/reservoir.h"
#include "tests/decoder/bit_writer.h"
#include "tests/support/pcm_capture.h"

namespace {

using orvix::testing::collectPcm;
using orvix::testing::readWholeFile;

}  // namespace

TEST(DecodePath, FramesReachingBeforeTheStreamPlayAsSilence) {
    std::vector<int16_t> pcm;
    StreamDecoder stream;
    ASSERT_EQ(decodeStream(ORVIX_VECTOR_DIR "/l3-sin1k0db.bit", collectPcm, &pcm, &stream), 0u);
    ASSERT_EQ(stream.leadingSilentFrames, 2u);
    for (size_t i = 0; i < 2 * 1152 * 2; ++i) ASSERT_EQ(pcm[i], 0) << i;
    EXPECT_NE(pcm[3 * 1152 * 2], 0);
}

TEST(DecodePath, AGranuleAtTheReservoirsEndReadsOnlyItsGuard) {
    // The largest granules a damaged stream can describe, with the cursor at the last byte.
    ASSERT_EQ(allocReservoir(), 0u);
    FrameHeader& h = player.frameHeader;
    h = FrameHeader{};
    h.ID = 1, h.layer = 1, h.mode = 0, h.sampling_frequency = 0;
    BitWriter side;
    side.put(0, 9), side.put(0, 3), side.put(0, 8);
    for (int g = 0; g < 4; ++g) {
        side.put(4095, 12), side.put(288, 9), side.put(255, 8), side.put(15, 4), side.put(0, 1);
        side.put(24, 5), side.put(31, 5), side.put(23, 5), side.put(15, 4), side.put(5, 3);
        side.put(0, 1), side.put(1, 1), side.put(1, 1);
    }
    std::vector<uint8_t> frame(side.bytes.begin(), side.bytes.begin() + 32);
    frame.resize(32 + 1, 0xFF);
    player.reservoirFill = reservoirBytes - 1;
    player.framePtr = frame.data();
    player.frameMainDataBytes = 1;
    int16_t out[2 * 2 * 576];
    uint32_t samples = 0;
    StreamDecoder stream;
    uint32_t result = decodeStreamFrame(stream, out, &samples);
    EXPECT_TRUE(result == kDecodeOk || result == static_cast<uint32_t>(kBadFrame));
    releaseReservoir();
}

// A host file whose name is not UTF-8 (copied from an older system) opens as any other.
TEST(DecodePath, AHostFileWhoseNameIsNotUtf8DecodesAsAnyOther) {
    auto dir = std::filesystem::temp_directory_path() / ("orvix-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<char> bytes = readWholeFile(ORVIX_VECTOR_DIR "/l3-si_block.bit");
    std::vector<std::vector<int16_t>> decoded;
    for (const char* name : {"plain.bit", "Caf\xE9.bit"}) {
        std::ofstream(dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::vector<int16_t> pcm;
        StreamDecoder stream;
        EXPECT_EQ(decodeStream((dir / name).string(), collectPcm, &pcm, &stream), 0u) << name;
        decoded.push_back(pcm);
    }
    EXPECT_FALSE(decoded[0].empty());
    EXPECT_EQ(decoded[1], decoded[0]);
    std::filesystem::remove_all(dir);
}

TEST(DecodePath, DamagedStreamsDecodeToTheEndWithBadFramesCounted) {
    std::mt19937 rng(7);
    // A folder of this process's own: other test runs (another build, another checkout) may be
    // damaging the same streams at the same time.
    auto dir = std::filesystem::temp_directory_path() / ("orvix-damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    uint32_t bad = 0;
    for (const char* name : {"l3-si_block", "l3-test46", "l3-he_mode-stereo", "M2L3_compl24"}) {
        std::vector<char> bytes = readWholeFile(std::string(ORVIX_VECTOR_DIR "/") + name + ".bit");
        ASSERT_FALSE(bytes.empty());
        for (int round = 0; round < 8; ++round) {
            std::vector<char> damaged = bytes;
            std::uniform_int_distribution<size_t> at(0, damaged.size() - 1);
            for (int i = 0; i < 40; ++i) damaged[at(rng)] = static_cast<char>(rng());
            auto path = dir / "damaged.bit";
            std::ofstream(path, std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
            std::vector<int16_t> pcm;
            StreamDecoder stream;
            uint32_t result = decodeStream(path.string(), collectPcm, &pcm, &stream);
            EXPECT_TRUE(result == 0 || result == streamNoFrames) << name << " round " << round;
            bad += stream.framesBad;
        }
    }
    EXPECT_GT(bad, 0u);
    std::filesystem::remove_all(dir);
}
