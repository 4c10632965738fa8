/*
 * Turns stream figures into the numbers and short texts of the readouts. The functions keep no
 * state; text goes into a caller's buffer, which must hold READOUT_CHARS characters.
 */
#include "ui/panel/readout_values.h"

#include <algorithm>

#include "ui/panel/wide_format.h"

namespace {

constexpr uint32_t framesForFirstEstimate = 190;
constexpr uint32_t fallbackSampleRate = 44100;

}  // namespace

// Half the sampling rate goes with half the samples per frame, so each pair shares a duration:
// 1152 / 44100 and 576 / 22050 are both 26.12 ms, giving 2612.
uint32_t frameDuration(uint32_t sampleRate) {
    switch (sampleRate) {
        case 16000:
        case 32000: return 3599;
        case 22050:
        case 44100: return 2612;
        case 24000:
        case 48000: return 2399;
        default: return 0;
    }
}

uint64_t framesToMilliseconds(uint32_t duration, uint64_t frames) { return duration * frames / 100; }

void clockText(uint64_t milliseconds, WCHAR* out) {
    uint64_t seconds = milliseconds / 1000;
    uint64_t minutes = seconds / 60;
    // 6005 seconds are 100 minutes and 5 seconds, shown as "0:05".
    if (minutes > 99) minutes %= 100;
    formatWide(out, READOUT_CHARS, "%u:%.2u", static_cast<unsigned>(minutes), static_cast<unsigned>(seconds % 60));
}

void elapsedText(uint64_t milliseconds, uint32_t listCount, WCHAR* out) {
    if (listCount == 0 && milliseconds / 1000 >= 16) {
        formatWide(out, READOUT_CHARS, "--:--");
        return;
    }
    clockText(milliseconds, out);
}

uint32_t averageBitrate(uint32_t bitrateSum, uint32_t frames, bool mpeg1) {
    uint32_t kbps = frames ? bitrateSum / frames : 0;
    if (frames >= framesForFirstEstimate) return boundedBitrate(kbps, mpeg1);
    // Before 190 frames an MPEG-1 average counts only from 128 to 140: 130 stays, while 160, or 0
    // when no frame has come, becomes 140. Other streams get at least 64.
    if (mpeg1) return kbps >= 128 && kbps <= 140 ? kbps : 140;
    return std::max(kbps, 64u);
}

uint32_t averageFrameLength(uint32_t fileSize, uint32_t tagFrames, uint32_t kbps, uint32_t sampleRate, bool mpeg1) {
    if (tagFrames) return fileSize / tagFrames;
    // A frame holds 1152 samples in MPEG-1 and 576 in the lower sampling rates.
    uint64_t bytesPerKbps = mpeg1 ? 144000 : 72000;
    // 1152 samples / 8 bits * 1000 make the 144000: 128 kbps at 44100 Hz gives 417 bytes, rounded
    // down.
    return static_cast<uint32_t>(kbps * bytesPerKbps / (sampleRate ? sampleRate : fallbackSampleRate));
}

const WCHAR* channelModeText(uint32_t mode, uint32_t sampleRate) {
    if (mode == 3) return u"Mono";
    if (mode == 0 && sampleRate == 0) return u"";
    return u"Stereo";
}

uint32_t boundedBitrate(uint32_t kbps, bool mpeg1) { return mpeg1 ? std::clamp(kbps, 32u, 320u) : std::clamp(kbps, 8u, 160u); }
