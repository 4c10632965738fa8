#pragma once
// The values and texts of the ID page's readouts, worked out from the stream's figures.

#include <cstdint>

#include "platform/types.h"

inline constexpr int READOUT_CHARS = 16;

// The length of one frame at a sample rate, in units of 10 microseconds (0 for a rate that
// is not an MPEG audio rate).
uint32_t frameDuration(uint32_t sampleRate);

// Milliseconds of `frames` frames of that duration.
uint64_t framesToMilliseconds(uint32_t duration, uint64_t frames);

// "%u:%.2u" of minutes and seconds; minutes above 99 are taken modulo 100.
void clockText(uint64_t milliseconds, WCHAR* out);

// The elapsed time: the clock text, or "--:--" for an empty play list from the 16th second on.
void elapsedText(uint64_t milliseconds, uint32_t listCount, WCHAR* out);

// The average bit rate of a variable-rate stream after `frames` frames, kept within what
// the first frames and the stream's version make plausible.
uint32_t averageBitrate(uint32_t bitrateSum, uint32_t frames, bool mpeg1);

// The average frame length in bytes: from the tag's frame count when known, else from the
// average bit rate (44100 Hz when the rate is unknown).
uint32_t averageFrameLength(uint32_t fileSize, uint32_t tagFrames, uint32_t kbps, uint32_t sampleRate, bool mpeg1);

// "Stereo", "Mono" or empty for a header's mode.
const WCHAR* channelModeText(uint32_t mode, uint32_t sampleRate);

// A bit rate within the range of the stream's version: 32..320 for MPEG-1, 8..160 else.
uint32_t boundedBitrate(uint32_t kbps, bool mpeg1);
