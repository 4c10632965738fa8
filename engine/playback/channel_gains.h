#pragma once
// The per-channel gains of the settings panel (gainLeft, gainRight: -12..12 dB in steps of 3),
// applied to decoded PCM before the equalizer.

#include <cstdint>

// Applies gainLeft and gainRight to the `fill` bytes of output buffer `index`, in place.
void applyChannelGains(uint32_t index);

// The same on `frames` frames of interleaved samples (mono takes gainLeft). Nothing changes
// when both gains are 0. Steps: 3 x+x/2, 6 2x, 9 3x, 12 4x, -3 x-x/4, -6 x/2, -9 x/3,
// -12 x/4 (dividing toward zero), other values none; the result is clipped to 16 bits.
void applyGains(int16_t* samples, uint32_t frames, uint32_t channels, int32_t gainLeft, int32_t gainRight);
