#pragma once
// Polyphase synthesis: one time slot of 32 subband samples to 32 PCM samples.

#include <cstdint>

// Matrixes the slot's 32 Q24 samples (the buffer is used as scratch) into the channel's V
// history, windows the last 16 slots and writes 32 samples, rounded and clipped, at out[0],
// out[nch], out[2 nch], ... Returns 0, or -2 if *synthSlot is outside 0..15 (nothing written).
int polyphaseSynthesis(int32_t* samples, int16_t* out, int32_t* history, uint32_t* synthSlot, uint32_t nch);

// The same for both channels of a stereo slot at once (samples[ch], history[ch], synthSlot[ch]),
// interleaved at out: identical results, faster. Returns 0, or -2 for a slot outside 0..15.
int polyphaseSynthesisStereo(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot);

// The windowing of one slot (history slot `slot` newest) into 32 samples at stride nch, on any
// processor; polyphaseSynthesis uses vector instructions where it can, with identical results.
void windowSlotPortable(const int32_t* history, uint32_t slot, int16_t* out, uint32_t nch);

// The 32-point transform of the matrixing: writes V[0..15], V[16] = 0, V[32] = -V[0] and
// V[33..48] of the slot into its 64-word place in the history.
void dct32(int32_t* samples, int32_t* history, uint32_t slot);
