#pragma once
// Polyphase synthesis: 32 subband samples of a time slot to 32 PCM samples, one slot at a time
// or a whole granule at once.

#include <cstdint>

// One slot of one channel: matrixes the slot's 32 Q24 samples (the buffer is used as scratch)
// into the channel's V history, windows the last 16 slots and writes 32 samples, rounded and
// clipped, at out[0], out[nch], out[2 nch], ... Returns 0, or -2 if *synthSlot is outside 0..15
// (nothing written). The reference form, on any processor.
int polyphaseSynthesis(int32_t* samples, int16_t* out, int32_t* history, uint32_t* synthSlot, uint32_t nch);

// The 18 slots of a granule for nch channels (1 or 2): samples[ch] is the channel's [18][32]
// subband samples (used as scratch), history[ch] and synthSlot[ch] its state, and the PCM goes
// to out with the channels interleaved. Exactly the samples and state of 18 polyphaseSynthesis
// calls per channel, with vector instructions where the processor has them. Returns 0, or -2 if
// a synthSlot is outside 0..15 (nothing is written then).
int polyphaseGranule(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot, uint32_t nch);

// polyphaseGranule on any processor: 18 polyphaseSynthesis calls per channel.
int polyphaseGranulePortable(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                             uint32_t nch);

// The windowing of one slot (history slot `slot` the newest) into 32 samples at stride nch.
void windowSlotPortable(const int32_t* history, uint32_t slot, int16_t* out, uint32_t nch);

// The 32-point transform of the matrixing: writes the slot's V values into its history row.
void dct32(int32_t* samples, int32_t* history, uint32_t slot);
