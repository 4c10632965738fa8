#pragma once
// Alias reduction, inverse MDCT and overlap-add of one channel and granule.

#include <cstdint>

// Turns the channel's Q26 lines into 18 slots x 32 subbands of Q24 samples, transforming only
// the subbands that count can reach and flushing the overlap of those active last time
// (*activeSubbands is updated). The spectrum is changed in place by the alias reduction.
// Returns 0, or -2 for arguments out of range (before anything is written).
int hybridSynthesis(int32_t* spectrum, int32_t* subbandSamples, int32_t* overlap, uint32_t count,
                    uint32_t* activeSubbands, uint32_t blockType, uint32_t mixedBlockFlag);

// Adds a subband's 36 transform values y to its overlap: column[32 t] = y[t] + prev[t] (negated
// at odd t when invert), then prev[t] = y[18 + t].
void overlapAdd(const int32_t* y, int32_t* prev, int32_t* column, bool invert);

// The long transform of one subband and its overlap-add, on any processor.
void longSubbandPortable(const int32_t* lines, uint32_t windowType, int32_t* prev, int32_t* column, bool invert);

// Subbands 0..s-1 of a long-block granule, all with window windowType: those below n transform
// their lines, the others count as silent; each adds its overlap, keeps its new second half and
// writes its 18 slots into column sb of out (odd subbands negated at odd slots). May also do
// the same for the silent subbands from s up to the next multiple of 8, whose overlap is zero
// (so they give zeros, as they must). With vector instructions where the processor has them;
// longSubbandsPortable is the same on any processor, the vector forms it chooses from (only
// for processors with AVX2, or AVX-512F) are the same where they run.
void longSubbands(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap, int32_t* out);
void longSubbandsPortable(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap,
                          int32_t* out);
#if defined(__x86_64__)
void longSubbandsAvx2(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap,
                      int32_t* out);
void longSubbandsAvx512(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap,
                        int32_t* out);
#endif

// The butterflies at the n - 1 boundaries between subbands 0..n-1 (with vector instructions
// where the processor has them; antialiasPortable is the same on any processor).
void antialias(int32_t* spectrum, uint32_t n);
void antialiasPortable(int32_t* spectrum, uint32_t n);
