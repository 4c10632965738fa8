#include "eq/eq_chain.h"

#if defined(__x86_64__)

// GCC 12's 512-bit intrinsics start from an undefined vector and warn about it where they are
// inlined (a fault of those headers, fixed in later releases).
#if defined(__clang__)
#include <immintrin.h>
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include <algorithm>

#define ORVIX_AVX512 __attribute__((target("avx512f,avx512vl")))

namespace {

// The stages of one channel as a pipeline across the 64-bit lanes: lane k is stage k, and at
// step t it filters sample t - k, whose stage k - 1 output lane k - 1 made at step t - 1. So one
// step advances every stage by a sample, and the only chain from step to step is one stage's.
// Values are 32-bit in the low half of each lane, as vpmuldq reads them.
struct Pipeline {
    __m512i x1, x2, y1, y2;  // each lane's stage state
    __m512i out;  // each lane's output of the last step
};

struct Coefficients {
    __m512i b0, b1, b2, a1, a2;
};

// Eight lanes from values already widened to 64 bits.
ORVIX_AVX512 inline __m512i lanes(const int64_t* values) { return _mm512_load_si512(values); }

ORVIX_AVX512 Coefficients loadCoefficients(EqFilter* const* filters, int count) {
    alignas(64) int64_t v[5][8] = {};
    for (int k = 0; k < count; ++k) {
        const EqCoefficients& c = filters[k]->c;
        v[0][k] = c.b0, v[1][k] = c.b1, v[2][k] = c.b2, v[3][k] = c.a1, v[4][k] = c.a2;
    }
    return Coefficients{lanes(v[0]), lanes(v[1]), lanes(v[2]), lanes(v[3]), lanes(v[4])};
}

ORVIX_AVX512 Pipeline loadState(EqFilter* const* filters, int count, uint32_t channel) {
    alignas(64) int64_t v[4][8] = {};
    for (int k = 0; k < count; ++k) {
        const EqChannelState& s = filters[k]->state[channel];
        v[0][k] = s.x1, v[1][k] = s.x2, v[2][k] = s.y1, v[3][k] = s.y2;
    }
    return Pipeline{lanes(v[0]), lanes(v[1]), lanes(v[2]), lanes(v[3]), _mm512_setzero_si512()};
}

// The low halves of the lanes are the 32-bit state values.
ORVIX_AVX512 void storeState(const Pipeline& p, EqFilter* const* filters, int count, uint32_t channel) {
    alignas(64) int64_t v[4][8];
    _mm512_store_si512(v[0], p.x1);
    _mm512_store_si512(v[1], p.x2);
    _mm512_store_si512(v[2], p.y1);
    _mm512_store_si512(v[3], p.y2);
    for (int k = 0; k < count; ++k)
        filters[k]->state[channel] = EqChannelState{static_cast<int32_t>(v[0][k]), static_cast<int32_t>(v[1][k]),
                                                    static_cast<int32_t>(v[2][k]), static_cast<int32_t>(v[3][k])};
}

// One step: lane 0 takes `sample`, every other lane the output of the lane below; the lanes
// of `active` filter and keep their new state (biquadStep's arithmetic, modulo 2^64). The terms
// are summed in the order that puts the fewest steps between one step's output and feedback
// and the next step's (sums modulo 2^64 do not depend on the order).
template <bool AllActive>
ORVIX_AVX512 inline void step(Pipeline& p, const Coefficients& c, int32_t sample, __mmask8 active) {
    const __m512i x = _mm512_alignr_epi64(p.out, _mm512_set1_epi64(sample), 7);
    const __m512i known = _mm512_sub_epi64(
        _mm512_add_epi64(_mm512_mul_epi32(c.b1, p.x1), _mm512_mul_epi32(c.b2, p.x2)),
        _mm512_srai_epi64(_mm512_mul_epi32(c.a2, p.y2), 12));
    const __m512i acc = _mm512_sub_epi64(_mm512_add_epi64(known, _mm512_mul_epi32(c.b0, x)),
                                         _mm512_srai_epi64(_mm512_mul_epi32(c.a1, p.y1), 12));
    p.out = _mm512_srai_epi64(acc, 23);
    if constexpr (AllActive) {
        p.x2 = p.x1, p.x1 = x, p.y2 = p.y1, p.y1 = _mm512_srai_epi64(acc, 11);
    } else {
        p.x2 = _mm512_mask_mov_epi64(p.x2, active, p.x1);
        p.x1 = _mm512_mask_mov_epi64(p.x1, active, x);
        p.y2 = _mm512_mask_mov_epi64(p.y2, active, p.y1);
        p.y1 = _mm512_mask_mov_epi64(p.y1, active, _mm512_srai_epi64(acc, 11));
    }
}

// The last stage's output of the step, clipped to 16 bits.
ORVIX_AVX512 inline int16_t lastOutput(const Pipeline& p, __m512i lastLane) {
    int32_t v = _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi64(lastLane, p.out)));
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// The lanes that filter a sample at step t: stages k with 0 <= t - k < frames.
inline __mmask8 activeLanes(uint32_t t, uint32_t frames, int count) {
    uint32_t highest = std::min<uint32_t>(t, static_cast<uint32_t>(count - 1));
    uint32_t lowest = t >= frames ? t - frames + 1 : 0;
    return static_cast<__mmask8>(((2u << highest) - 1) & ~((1u << lowest) - 1));
}


// Steps first..last of the channels' pipelines over the buffer: step t takes sample t of each
// channel (while there is one) and gives the last stage's output for sample t - lag (once there
// is one). The steps where every stage has a sample need no masks.
template <uint32_t Channels, bool Full>
ORVIX_AVX512 inline void runSteps(Pipeline* p, const Coefficients& c, int count, int16_t* buffer, uint32_t frames,
                                  uint32_t first, uint32_t last, __m512i lastLane) {
    const uint32_t lag = static_cast<uint32_t>(count - 1);
    for (uint32_t t = first; t < last; ++t) {
        const __mmask8 active = Full ? 0xFF : activeLanes(t, frames, count);
        for (uint32_t ch = 0; ch < Channels; ++ch)
            step<Full>(p[ch], c, t < frames ? buffer[Channels * t + ch] : 0, active);
        if (Full || t >= lag)
            for (uint32_t ch = 0; ch < Channels; ++ch) buffer[Channels * (t - lag) + ch] = lastOutput(p[ch], lastLane);
    }
}

template <uint32_t Channels>
ORVIX_AVX512 inline void runChannels(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames) {
    const Coefficients c = loadCoefficients(filters, count);
    const __m512i lastLane = _mm512_set1_epi64(count - 1);
    const uint32_t lag = static_cast<uint32_t>(count - 1);
    Pipeline p[Channels];
    for (uint32_t ch = 0; ch < Channels; ++ch) p[ch] = loadState(filters, count, ch);
    // Filling the pipelines, running full, draining them.
    const uint32_t filled = std::min(lag, frames);
    runSteps<Channels, false>(p, c, count, buffer, frames, 0, filled, lastLane);
    runSteps<Channels, true>(p, c, count, buffer, frames, filled, frames, lastLane);
    runSteps<Channels, false>(p, c, count, buffer, frames, std::max(filled, frames), frames + lag, lastLane);
    for (uint32_t ch = 0; ch < Channels; ++ch) storeState(p[ch], filters, count, ch);
}

}  // namespace

ORVIX_AVX512 void eqRunChainAvx512(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames,
                                   uint32_t channels) {
    if (frames == 0) return;
    if (channels == 1) runChannels<1>(filters, count, buffer, frames);
    else runChannels<2>(filters, count, buffer, frames);
}

#endif
