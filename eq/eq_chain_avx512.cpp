#include "eq/eq_chain.h"

#if defined(__x86_64__)

#if defined(__clang__)
#include <immintrin.h>
#else
// GCC 12's 512-bit intrinsics start from an undefined vector and warn about it where they are
// inlined (a fault of those headers, fixed in later releases).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include <algorithm>

#define ORVIX_AVX512 __attribute__((target("avx512f,avx512vl")))
#define ORVIX_AVX512_INLINE __attribute__((target("avx512f,avx512vl"), always_inline)) inline

namespace {

// The operations on 64-bit lanes the pipeline needs, for eight lanes (zmm) or four (ymm, which
// take fewer cycles from one step to the next where four stages are enough).
struct EightLanes {
    using V = __m512i;
    static constexpr int lanes = 8;
    ORVIX_AVX512_INLINE static V load(const int64_t* p) { return _mm512_load_si512(p); }
    ORVIX_AVX512_INLINE static void store(int64_t* p, V v) { _mm512_store_si512(p, v); }
    ORVIX_AVX512_INLINE static V zero() { return _mm512_setzero_si512(); }
    ORVIX_AVX512_INLINE static V add(V a, V b) { return _mm512_add_epi64(a, b); }
    ORVIX_AVX512_INLINE static V sub(V a, V b) { return _mm512_sub_epi64(a, b); }
    ORVIX_AVX512_INLINE static V mul(V a, V b) { return _mm512_mul_epi32(a, b); }
    template <int N>
    ORVIX_AVX512_INLINE static V shift(V a) { return _mm512_srai_epi64(a, N); }
    ORVIX_AVX512_INLINE static V select(V old, __mmask8 m, V v) { return _mm512_mask_mov_epi64(old, m, v); }
    // `value` in lane 0, lanes 0..6 of v in lanes 1..7.
    ORVIX_AVX512_INLINE static V entering(V v, int32_t value) {
        return _mm512_alignr_epi64(v, _mm512_set1_epi64(value), 7);
    }
    ORVIX_AVX512_INLINE static int32_t lane(V v, V index) {
        return _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi64(index, v)));
    }
    ORVIX_AVX512_INLINE static V broadcast(int64_t value) { return _mm512_set1_epi64(value); }
};

struct FourLanes {
    using V = __m256i;
    static constexpr int lanes = 4;
    ORVIX_AVX512_INLINE static V load(const int64_t* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
    ORVIX_AVX512_INLINE static void store(int64_t* p, V v) { _mm256_store_si256(reinterpret_cast<V*>(p), v); }
    ORVIX_AVX512_INLINE static V zero() { return _mm256_setzero_si256(); }
    ORVIX_AVX512_INLINE static V add(V a, V b) { return _mm256_add_epi64(a, b); }
    ORVIX_AVX512_INLINE static V sub(V a, V b) { return _mm256_sub_epi64(a, b); }
    ORVIX_AVX512_INLINE static V mul(V a, V b) { return _mm256_mul_epi32(a, b); }
    template <int N>
    ORVIX_AVX512_INLINE static V shift(V a) { return _mm256_srai_epi64(a, N); }
    ORVIX_AVX512_INLINE static V select(V old, __mmask8 m, V v) { return _mm256_mask_mov_epi64(old, m, v); }
    ORVIX_AVX512_INLINE static V entering(V v, int32_t value) {
        return _mm256_alignr_epi64(v, _mm256_set1_epi64x(value), 3);
    }
    ORVIX_AVX512_INLINE static int32_t lane(V v, V index) {
        return _mm_cvtsi128_si32(_mm256_castsi256_si128(_mm256_permutexvar_epi64(index, v)));
    }
    ORVIX_AVX512_INLINE static V broadcast(int64_t value) { return _mm256_set1_epi64x(value); }
};

// The stages of one channel as a pipeline across the 64-bit lanes: lane k is stage k, and at
// step t it filters sample t - k, whose stage k - 1 output lane k - 1 made at step t - 1. So one
// step advances every stage by a sample, and the only chain from step to step is one stage's.
// Values are 32-bit in the low half of each lane, as vpmuldq reads them.
template <class L>
struct Pipeline {
    typename L::V x1, x2, y1, y2;  // each lane's stage state
    typename L::V out;  // each lane's output of the last step
};

template <class L>
struct Coefficients {
    typename L::V b0, b1, b2, a1, a2;
};

template <class L>
ORVIX_AVX512_INLINE Coefficients<L> loadCoefficients(EqFilter* const* filters, int count) {
    alignas(64) int64_t v[5][8] = {};
    for (int k = 0; k < count; ++k) {
        const EqCoefficients& c = filters[k]->c;
        v[0][k] = c.b0, v[1][k] = c.b1, v[2][k] = c.b2, v[3][k] = c.a1, v[4][k] = c.a2;
    }
    return Coefficients<L>{L::load(v[0]), L::load(v[1]), L::load(v[2]), L::load(v[3]), L::load(v[4])};
}

template <class L>
ORVIX_AVX512_INLINE Pipeline<L> loadState(EqFilter* const* filters, int count, uint32_t channel) {
    alignas(64) int64_t v[4][8] = {};
    for (int k = 0; k < count; ++k) {
        const EqChannelState& s = filters[k]->state[channel];
        v[0][k] = s.x1, v[1][k] = s.x2, v[2][k] = s.y1, v[3][k] = s.y2;
    }
    return Pipeline<L>{L::load(v[0]), L::load(v[1]), L::load(v[2]), L::load(v[3]), L::zero()};
}

// The low halves of the lanes are the 32-bit state values.
template <class L>
ORVIX_AVX512_INLINE void storeState(const Pipeline<L>& p, EqFilter* const* filters, int count, uint32_t channel) {
    alignas(64) int64_t v[4][8];
    L::store(v[0], p.x1);
    L::store(v[1], p.x2);
    L::store(v[2], p.y1);
    L::store(v[3], p.y2);
    for (int k = 0; k < count; ++k)
        filters[k]->state[channel] = EqChannelState{static_cast<int32_t>(v[0][k]), static_cast<int32_t>(v[1][k]),
                                                    static_cast<int32_t>(v[2][k]), static_cast<int32_t>(v[3][k])};
}

// One step: lane 0 takes `sample`, every other lane the output of the lane below; the lanes
// of `active` filter and keep their new state (biquadStep's arithmetic, modulo 2^64). The terms
// are summed in the order that puts the fewest steps between one step's output and feedback
// and the next step's (sums modulo 2^64 do not depend on the order).
template <class L, bool AllActive>
ORVIX_AVX512_INLINE void step(Pipeline<L>& p, const Coefficients<L>& c, int32_t sample, __mmask8 active) {
    const auto x = L::entering(p.out, sample);
    const auto known =
        L::sub(L::add(L::mul(c.b1, p.x1), L::mul(c.b2, p.x2)), L::template shift<12>(L::mul(c.a2, p.y2)));
    const auto acc = L::sub(L::add(known, L::mul(c.b0, x)), L::template shift<12>(L::mul(c.a1, p.y1)));
    p.out = L::template shift<23>(acc);
    if constexpr (AllActive) {
        p.x2 = p.x1, p.x1 = x, p.y2 = p.y1, p.y1 = L::template shift<11>(acc);
    } else {
        p.x2 = L::select(p.x2, active, p.x1);
        p.x1 = L::select(p.x1, active, x);
        p.y2 = L::select(p.y2, active, p.y1);
        p.y1 = L::select(p.y1, active, L::template shift<11>(acc));
    }
}

// The lanes that filter a sample at step t: stages k with 0 <= t - k < frames.
inline __mmask8 activeLanes(uint32_t t, uint32_t frames, int count) {
    uint32_t highest = std::min<uint32_t>(t, static_cast<uint32_t>(count - 1));
    uint32_t lowest = t >= frames ? t - frames + 1 : 0;
    return static_cast<__mmask8>(((2u << highest) - 1) & ~((1u << lowest) - 1));
}

// Steps first..last of the channels' pipelines over the buffer: step t takes sample t of each
// channel (while there is one) and gives the last stage's output for sample t - lag (once there
// is one), clipped to 16 bits. The steps where every stage has a sample need no masks.
template <class L, uint32_t Channels, bool Full>
ORVIX_AVX512_INLINE void runSteps(Pipeline<L>* p, const Coefficients<L>& c, int count, int16_t* buffer,
                                  uint32_t frames, uint32_t first, uint32_t last) {
    const uint32_t lag = static_cast<uint32_t>(count - 1);
    const auto lastLane = L::broadcast(count - 1);
    for (uint32_t t = first; t < last; ++t) {
        const __mmask8 active = Full ? 0xFF : activeLanes(t, frames, count);
        for (uint32_t ch = 0; ch < Channels; ++ch)
            step<L, Full>(p[ch], c, t < frames ? buffer[Channels * t + ch] : 0, active);
        if (Full || t >= lag) {
            for (uint32_t ch = 0; ch < Channels; ++ch) {
                const int32_t y = L::lane(p[ch].out, lastLane);
                buffer[Channels * (t - lag) + ch] = static_cast<int16_t>(std::clamp<int32_t>(y, -32768, 32767));
            }
        }
    }
}

template <class L, uint32_t Channels>
ORVIX_AVX512_INLINE void runChannels(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames) {
    const Coefficients<L> c = loadCoefficients<L>(filters, count);
    const uint32_t lag = static_cast<uint32_t>(count - 1);
    Pipeline<L> p[Channels];
    for (uint32_t ch = 0; ch < Channels; ++ch) p[ch] = loadState<L>(filters, count, ch);
    // Filling the pipelines, running full, draining them.
    const uint32_t filled = std::min(lag, frames);
    runSteps<L, Channels, false>(p, c, count, buffer, frames, 0, filled);
    runSteps<L, Channels, true>(p, c, count, buffer, frames, filled, frames);
    runSteps<L, Channels, false>(p, c, count, buffer, frames, std::max(filled, frames), frames + lag);
    for (uint32_t ch = 0; ch < Channels; ++ch) storeState<L>(p[ch], filters, count, ch);
}

template <class L>
ORVIX_AVX512_INLINE void runLanes(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames,
                                  uint32_t channels) {
    if (channels == 1) runChannels<L, 1>(filters, count, buffer, frames);
    else runChannels<L, 2>(filters, count, buffer, frames);
}

static_assert(EQ_BAND_COUNT <= EightLanes::lanes, "every stage has a lane");

}  // namespace

ORVIX_AVX512 void eqRunChainAvx512(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames,
                                   uint32_t channels) {
    if (frames == 0) return;
    if (count <= FourLanes::lanes) runLanes<FourLanes>(filters, count, buffer, frames, channels);
    else runLanes<EightLanes>(filters, count, buffer, frames, channels);
}

#endif
