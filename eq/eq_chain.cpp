#include "eq/eq_chain.h"

#include <algorithm>

#include "eq/eq_process.h"

void eqRunChainPortable(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames, uint32_t channels) {
    for (uint32_t channel = 0; channel < channels; ++channel) {
        // Local copies, so that the state stays out of memory while the buffer is written.
        EqCoefficients c[EQ_BAND_COUNT];
        EqChannelState s[EQ_BAND_COUNT];
        for (int k = 0; k < count; ++k) {
            c[k] = filters[k]->c;
            s[k] = filters[k]->state[channel];
        }
        int16_t* sample = buffer + channel;
        for (uint32_t frame = 0; frame < frames; ++frame, sample += channels) {
            int32_t x = *sample;
            for (int k = 0; k < count; ++k) x = biquadStep(c[k], s[k], x);
            *sample = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
        }
        for (int k = 0; k < count; ++k) filters[k]->state[channel] = s[k];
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
