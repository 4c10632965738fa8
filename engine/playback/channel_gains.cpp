/*
 * Scales 16-bit PCM in place by a fixed factor per channel, working in 32 bits and clipping on the
 * way back. applyChannelGains runs this over the filled part of one output buffer.
 */
#include "engine/playback/channel_gains.h"

#include "engine/player_state.h"

namespace {

int32_t gained(int32_t x, int32_t step) {
    switch (step) {
    case 3: return x + x / 2;
    case 6: return 2 * x;
    case 9: return 3 * x;
    case 12: return 4 * x;
    case -3: return x - x / 4;
    case -6: return x / 2;
    case -9: return x / 3;
    case -12: return x / 4;
    default: return x;
    }
}

// The largest gain takes 32767 to 131068, which fits 32 bits and is cut to 32767 here.
int16_t clipped(int32_t x) { return static_cast<int16_t>(x > 32767 ? 32767 : (x < -32768 ? -32768 : x)); }

}  // namespace

void applyGains(int16_t* samples, uint32_t frames, uint32_t channels, int32_t gainLeft, int32_t gainRight) {
    if (gainLeft == 0 && gainRight == 0) return;
    // Two entries, so channels must be 1 or 2.
    const int32_t steps[2] = {gainLeft, gainRight};
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t ch = 0; ch < channels; ++ch) {
            int16_t& x = samples[f * channels + ch];
            x = clipped(gained(x, steps[ch]));
        }
    }
}

void applyChannelGains(uint32_t index) {
    OutBuffer& record = player.outBuffers[index];
    uint32_t channels = player.channelCount;
    // 9216 bytes of stereo are 2304 frames.
    applyGains(reinterpret_cast<int16_t*>(record.header.lpData), record.fill / (2 * channels), channels,
               player.gainLeft, player.gainRight);
}
