/*
 * Builds the samples a track should sound like: the decoded PCM with a fade-out appended, whose
 * length depends on the shared player state that this call overwrites.
 */
#include "tests/real/played_pcm.h"

#include <gtest/gtest.h>

#include "engine/playback/output_tail.h"
#include "engine/player_state.h"
#include "tests/support/pcm_capture.h"
#include "tools/orvix-decode/stream_decode.h"

namespace orvix::testing {

std::vector<int16_t> playedPcm(const std::string& path) {
    std::vector<int16_t> pcm;
    StreamReport report{};
    EXPECT_EQ(decodeStream(path, collectPcm, &pcm, &report), 0u) << path;
    if (pcm.empty()) return pcm;
    // The tail's length follows the stream's format, as the player thread sets it up.
    player.channelCount = report.channels;
    player.sampleRate = report.sampleRate;
    player.tailBufferFactor = 1;
    const uint32_t channels = report.channels;
    std::vector<int16_t> fade(tailLength() / 2);
    // The fade starts from the last frame's first and last channel, which in mono are the same
    // sample. The early return above ensures there is one.
    fillFade(fade.data(), static_cast<uint32_t>(fade.size() / channels), channels, pcm[pcm.size() - channels], pcm.back());
    pcm.insert(pcm.end(), fade.begin(), fade.end());
    return pcm;
}

}  // namespace orvix::testing
