#pragma once
// The fade-to-silence tail written after the last buffer of a track, so that a track never
// stops on a click.

#include <cstdint>

// Fills the tail buffer with a fade from the last output sample of each channel down to 0
// (zeros when both are 0) and hands it to the device after everything before it. Its length
// follows tailBufferFactor, the stream's byte rate and audioQuirks. Returns 0 when there is no
// tail memory, a wait error, or the device's write result.
uint32_t writeTail(int32_t lastLeft, int32_t lastRight);

// The tail's length in bytes for the current tailBufferFactor, byte rate and audioQuirks.
uint32_t tailLength();

// Writes `frames` frames of the fade for `channels` into `out`: each channel starts at its
// last sample and moves toward 0 by (sign + v / frames) per frame, staying 0 once it gets there.
void fillFade(int16_t* out, uint32_t frames, uint32_t channels, int32_t lastLeft, int32_t lastRight);
