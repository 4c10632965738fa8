#pragma once
// The equalizer in the output path: filters one buffer of interleaved 16-bit PCM in place.

#include <cstdint>

#include "eq/eq_state.h"

// One biquad stage for one channel: 64-bit accumulation of Q23 coefficients, the feedback
// kept with 12 extra fraction bits. Updates the state and returns the stage output.
inline int32_t biquadStep(const EqCoefficients& c, EqChannelState& s, int32_t x) {
    // Every product fits in 64 bits; the sum is taken modulo 2^64 so that a wild stage wraps
    // instead of overflowing, as the 32-bit stage values do.
    const int64_t feedback1 = (int64_t{c.a1} * s.y1) >> 12;
    const int64_t feedback2 = (int64_t{c.a2} * s.y2) >> 12;
    const uint64_t sum = static_cast<uint64_t>(int64_t{c.b0} * x) + static_cast<uint64_t>(int64_t{c.b1} * s.x1) +
                         static_cast<uint64_t>(int64_t{c.b2} * s.x2) - static_cast<uint64_t>(feedback1) -
                         static_cast<uint64_t>(feedback2);
    const int64_t acc = static_cast<int64_t>(sum);
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = static_cast<int32_t>(acc >> 11);
    return static_cast<int32_t>(acc >> 23);
}

// Runs the active bands (non-zero gain) over `frames` frames of `channels` (1 or 2)
// interleaved samples, band 0 first, clipping only the final result. Redesigns changed bands
// first. A null buffer, 0 frames or 0 channels is a reset request: the filter state of every
// band is cleared (unless a redesign ran in this call). Does nothing while equalizer.sampleRate
// is 0. With equalizer.timing it stores its run time in equalizer.eqTime.
// Returns 0 (the result of eqDesign when it ran).
uint32_t eqProcess(int16_t* buffer, uint32_t frames, uint32_t channels);

// A new track starts from quiet filters: takes its sample rate (non-zero) for the designs and
// whether to time each run (a rate other than the last track's has every band designed again),
// then resets as eqProcess(nullptr, 0, 0) does. The playback session
// calls it before the track's first buffer. Returns eqProcess's result.
uint32_t eqStartTrack(uint32_t sampleRate, bool timing);
