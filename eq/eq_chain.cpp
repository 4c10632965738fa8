#include "eq/eq_chain.h"

#include <algorithm>

#include "eq/eq_process.h"

namespace {

// Count stages, fixed so that every stage's state and coefficients stay in local values
// (registers, as far as they go) across the buffer; one channel after the other.
template <int Count>
void runPortable(EqFilter* const* filters, int16_t* buffer, uint32_t frames, uint32_t channels) {
    for (uint32_t channel = 0; channel < channels; ++channel) {
        EqCoefficients c[Count];
        EqChannelState s[Count];
        for (int k = 0; k < Count; ++k) {
            c[k] = filters[k]->c;
            s[k] = filters[k]->state[channel];
        }
        int16_t* sample = buffer + channel;
        for (uint32_t frame = 0; frame < frames; ++frame, sample += channels) {
            int32_t x = *sample;
            for (int k = 0; k < Count; ++k) x = biquadStep(c[k], s[k], x);
            *sample = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
        }
        for (int k = 0; k < Count; ++k) filters[k]->state[channel] = s[k];
    }
}
static_assert(EQ_BAND_COUNT == 5, "a chain for every number of stages");

}  // namespace

void eqRunChainPortable(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames, uint32_t channels) {
    switch (count) {
        case 1: return runPortable<1>(filters, buffer, frames, channels);
        case 2: return runPortable<2>(filters, buffer, frames, channels);
        case 3: return runPortable<3>(filters, buffer, frames, channels);
        case 4: return runPortable<4>(filters, buffer, frames, channels);
        default: return runPortable<5>(filters, buffer, frames, channels);
    }
}

#if defined(__x86_64__)
namespace {

// One channel through one or two stages is bound by the latency of the feedback, which the
// mono kernel's scalar chains shorten; with more stages its scalar work and registers run out
// first and the lanes do better (bench/eq_bench.cpp shows where the two cross).
void eqRunChainAvx512Any(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames, uint32_t channels) {
    if (channels == 1 && count <= 2) eqRunChainMono(filters, count, buffer, frames);
    else eqRunChainAvx512(filters, count, buffer, frames, channels);
}

}  // namespace

const EqChainKernel eqRunChain = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
                                     ? eqRunChainAvx512Any
                                     : eqRunChainPortable;
#else
const EqChainKernel eqRunChain = eqRunChainPortable;
#endif
