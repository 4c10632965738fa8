#pragma once
// Running a chain of biquad stages over a buffer of interleaved 16-bit PCM: each sample through
// every stage in order (biquadStep's arithmetic), clipped only at the end. The kernels give the
// same samples and leave the same filter state: the portable one, and two for processors with
// AVX-512: the lanes kernel keeps the state in registers across the buffer and runs all stages
// of both channels at once (a stage per 64-bit lane, in 256-bit vectors for up to four stages,
// else 512-bit ones); the mono kernel runs one channel's feedback in scalar registers and the
// rest in vectors. eqRunChain is what the processor allows, chosen at start-up: with AVX-512
// the mono kernel for one channel through one or two stages, the lanes kernel otherwise.

#include <cstdint>

#include "eq/eq_state.h"

// Filters `frames` frames of `channels` (1 or 2) interleaved samples in place through
// filters[0..count) (count 1..EQ_BAND_COUNT), updating each filter's state for every channel run.
using EqChainKernel = void (*)(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames,
                               uint32_t channels);

void eqRunChainPortable(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames, uint32_t channels);

#if defined(__x86_64__)
// Only where the processor has AVX-512 (foundation and vector-length extensions).
void eqRunChainAvx512(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames, uint32_t channels);
// One channel (state[0] of each filter) only, where the processor has AVX-512 (foundation).
void eqRunChainMono(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames);
#endif

extern const EqChainKernel eqRunChain;
