// Every test stream decodes, through the same path as playback, to its reference within one
// unit in every sample, after aligning by the whole frames the reference leaves out.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/host_stream.h"
#include "tests/support/pcm_capture.h"

namespace {

// Joins each pair of bytes low byte first, so FF 7F becomes 32767 and 00 80 becomes -32768; an odd
// last byte is dropped.
std::vector<int16_t> readReference(const std::string& path) {
    std::vector<char> bytes = orvix::testing::readWholeFile(path);
    std::vector<int16_t> pcm(bytes.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return pcm;
}

class Conformance : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(Conformance, DecodesWithinOneUnitOfTheReference) {
    std::string base = std::string(ORVIX_VECTOR_DIR "/") + GetParam();
    std::vector<int16_t> ours;
    StreamDecoder stream;
    ASSERT_EQ(decodeStream(base + ".bit", orvix::testing::collectPcm, &ours, &stream), 0u);
    EXPECT_EQ(stream.framesBad, 0u);
    std::vector<int16_t> reference = readReference(base + ".pcm");
    // With an empty reference the loop below would compare nothing and the worst difference would
    // stay 0, a pass without evidence.
    ASSERT_FALSE(reference.empty());

    // The reference leaves out the frames whose main data reach back before the stream.
    uint32_t samplesPerFrame = (stream.sampleRate >= 32000 ? 1152 : 576) * stream.channels;
    // Counted in single values, not sample pairs, because the channels are interleaved: at 44100
    // Hz in stereo a frame is 1152 x 2 = 2304 values, so two silent frames skip 4608.
    size_t offset = static_cast<size_t>(stream.leadingSilentFrames) * samplesPerFrame;
    // Keeps the loop's reads inside our output, which may run longer than the reference; values
    // past its end are not compared.
    ASSERT_GE(ours.size(), offset + reference.size());
    int worst = 0;
    double squares = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        int d = std::abs(ours[offset + i] - reference[i]);
        worst = std::max(worst, d);
        // Squared as double because a difference can reach 65535, whose square overflows int.
        squares += static_cast<double>(d) * d;
    }
    double rms = std::sqrt(squares / static_cast<double>(reference.size()));
    // An exact match has rms 0 and prints as infinity instead of dividing by zero; an rms of 1
    // gives about 90.3 dB. Only the worst difference decides the test.
    double psnr = rms > 0 ? 20 * std::log10(32767.0 / rms) : INFINITY;
    std::printf("%-22s frames %4u  silent %u  max %d  rms %.4f  psnr %.1f dB\n", GetParam(), stream.framesDecoded,
                stream.leadingSilentFrames, worst, rms, psnr);
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Conformance,
                         ::testing::Values("l3-compl", "l3-he_32khz", "l3-he_44khz", "l3-he_48khz", "l3-hecommon",
                                           "l3-si", "l3-si_block", "l3-si_huff", "l3-sin1k0db", "l3-he_mode-stereo",
                                           "l3-test46", "M2L3_bitrate_16_all", "M2L3_bitrate_22_all", "M2L3_compl24"),
                         [](const auto& param) {
                             std::string name = param.param;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "l3-si" becomes "l3_si"; names must still differ after this.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
