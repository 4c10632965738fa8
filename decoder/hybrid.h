#pragma once
// Alias reduction, inverse MDCT and overlap-add of one channel and granule.

#include <cstdint>

// Turns the channel's Q26 lines into 18 slots x 32 subbands of Q24 samples, transforming only
// the subbands that count can reach and flushing the overlap of those active last time
// (*activeSubbands is updated). The spectrum is changed in place by the alias reduction.
// Returns 0, or -2 for arguments out of range (before anything is written).
int hybridSynthesis(int32_t* spectrum, int32_t* subbandSamples, int32_t* overlap, uint32_t count,
                    uint32_t* activeSubbands, uint32_t blockType, uint32_t mixedBlockFlag);

// The butterflies at the n - 1 boundaries between subbands 0..n-1.
void antialias(int32_t* spectrum, uint32_t n);
