#include "eq/eq_chain.h"

#if defined(__x86_64__)

#include "simd/intrinsics.h"

#include <algorithm>

#define ORVIX_AVX512 __attribute__((target("avx512f,avx512vl")))
#define ORVIX_AVX512_INLINE __attribute__((target("avx512f,avx512vl"), always_inline)) inline

namespace {

// The operations on 64-bit lanes the pipeline needs, for two lanes (xmm), four (ymm) or eight
// (zmm): the fewest lanes that hold every stage of the channels a pipeline runs.
struct TwoLanes {
    using V = __m128i;
    static constexpr int lanes = 2;
    ORVIX_AVX512_INLINE static V load(const int64_t* p) { return _mm_load_si128(reinterpret_cast<const V*>(p)); }
    ORVIX_AVX512_INLINE static void store(int64_t* p, V v) { _mm_store_si128(reinterpret_cast<V*>(p), v); }
    ORVIX_AVX512_INLINE static V zero() { return _mm_setzero_si128(); }
    ORVIX_AVX512_INLINE static V add(V a, V b) { return _mm_add_epi64(a, b); }
    ORVIX_AVX512_INLINE static V sub(V a, V b) { return _mm_sub_epi64(a, b); }
    ORVIX_AVX512_INLINE static V mul(V a, V b) { return _mm_mul_epi32(a, b); }
    template <int N>
    ORVIX_AVX512_INLINE static V shift(V a) { return _mm_srai_epi64(a, N); }
    template <int N>
    ORVIX_AVX512_INLINE static V shiftLeft(V a) { return _mm_slli_epi64(a, N); }
    ORVIX_AVX512_INLINE static V andNot(V mask, V a) { return _mm_andnot_si128(mask, a); }
    ORVIX_AVX512_INLINE static V broadcast(int64_t value) { return _mm_set1_epi64x(value); }
    ORVIX_AVX512_INLINE static V select(V old, __mmask8 m, V v) { return _mm_mask_mov_epi64(old, m, v); }
    // Lanes 0..C-1 of `in` in the top C lanes, lanes C.. of v below them.
    template <int C>
    ORVIX_AVX512_INLINE static V entering(V v, __m128i in) {
        if constexpr (C == lanes) return in;  // a single stage: nothing comes from below
        else return _mm_alignr_epi64(in, v, C);
    }
    // Lanes index[0], index[1] of v in lanes 0 and 1.
    ORVIX_AVX512_INLINE static __m128i gather(V v, V index) { return _mm_permutex2var_epi64(v, index, v); }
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
    template <int N>
    ORVIX_AVX512_INLINE static V shiftLeft(V a) { return _mm256_slli_epi64(a, N); }
    ORVIX_AVX512_INLINE static V andNot(V mask, V a) { return _mm256_andnot_si256(mask, a); }
    ORVIX_AVX512_INLINE static V broadcast(int64_t value) { return _mm256_set1_epi64x(value); }
    ORVIX_AVX512_INLINE static V select(V old, __mmask8 m, V v) { return _mm256_mask_mov_epi64(old, m, v); }
    template <int C>
    ORVIX_AVX512_INLINE static V entering(V v, __m128i in) {
        return _mm256_alignr_epi64(_mm256_zextsi128_si256(in), v, C);
    }
    ORVIX_AVX512_INLINE static __m128i gather(V v, V index) {
        return _mm256_castsi256_si128(_mm256_permutexvar_epi64(index, v));
    }
};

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
    template <int N>
    ORVIX_AVX512_INLINE static V shiftLeft(V a) { return _mm512_slli_epi64(a, N); }
    ORVIX_AVX512_INLINE static V andNot(V mask, V a) { return _mm512_andnot_si512(mask, a); }
    ORVIX_AVX512_INLINE static V broadcast(int64_t value) { return _mm512_set1_epi64(value); }
    ORVIX_AVX512_INLINE static V select(V old, __mmask8 m, V v) { return _mm512_mask_mov_epi64(old, m, v); }
    template <int C>
    ORVIX_AVX512_INLINE static V entering(V v, __m128i in) {
        return _mm512_alignr_epi64(_mm512_zextsi128_si512(in), v, C);
    }
    ORVIX_AVX512_INLINE static __m128i gather(V v, V index) {
        return _mm512_castsi512_si128(_mm512_permutexvar_epi64(index, v));
    }
};

// A pipeline runs the stages of C channels (1 or 2) across the 64-bit lanes of one vector:
// stage k of channel c is lane L - C(k + 1) + c, so stage 0 sits at the top and the last stage
// lowest. At step t stage k filters sample t - skew k, the output stage k - 1 made `skew` steps
// earlier, which the vector of those outputs hands down by C lanes. With a skew of two, the
// chain from one step to the next is a stage's feedback alone (a product, two shifts and a
// subtraction), not also the hand-over from the stage below. Values are 32-bit in the low half
// of each lane, as vpmuldq reads them.
constexpr uint32_t skew = 3;

template <class L>
struct Pipeline {
    typename L::V x1, x2, y1, y2;  // each lane's stage state
    typename L::V out[skew];       // each lane's outputs of the last steps, the latest first
};

template <class L>
struct Coefficients {
    typename L::V b0, b1, b2, a1, a2;
    typename L::V fraction;  // 4095: the 12 fraction bits a feedback product drops
};

// Where a pipeline's lanes come from: `channels` (C) channels from `firstChannel` on, `count` stages.
struct Layout {
    int count;
    int channels;
    uint32_t firstChannel;
    template <class L>
    int lane(int stage, int channel) const {
        return L::lanes - channels * (stage + 1) + channel;
    }
};

template <class L>
ORVIX_AVX512_INLINE Coefficients<L> loadCoefficients(EqFilter* const* filters, const Layout& at) {
    alignas(64) int64_t v[5][8] = {};
    for (int k = 0; k < at.count; ++k) {
        const EqCoefficients& c = filters[k]->c;
        for (int ch = 0; ch < at.channels; ++ch) {
            const int i = at.lane<L>(k, ch);
            v[0][i] = c.b0, v[1][i] = c.b1, v[2][i] = c.b2, v[3][i] = c.a1, v[4][i] = c.a2;
        }
    }
    return Coefficients<L>{L::load(v[0]), L::load(v[1]), L::load(v[2]), L::load(v[3]), L::load(v[4]), L::broadcast(4095)};
}

template <class L>
ORVIX_AVX512_INLINE Pipeline<L> loadState(EqFilter* const* filters, const Layout& at) {
    alignas(64) int64_t v[4][8] = {};
    for (int k = 0; k < at.count; ++k) {
        for (int ch = 0; ch < at.channels; ++ch) {
            const EqChannelState& s = filters[k]->state[at.firstChannel + ch];
            const int i = at.lane<L>(k, ch);
            v[0][i] = s.x1, v[1][i] = s.x2, v[2][i] = s.y1, v[3][i] = s.y2;
        }
    }
    Pipeline<L> p{L::load(v[0]), L::load(v[1]), L::load(v[2]), L::load(v[3]), {}};
    for (auto& out : p.out) out = L::zero();
    return p;
}

// The low halves of the lanes are the 32-bit state values.
template <class L>
ORVIX_AVX512_INLINE void storeState(const Pipeline<L>& p, EqFilter* const* filters, const Layout& at) {
    alignas(64) int64_t v[4][8];
    L::store(v[0], p.x1);
    L::store(v[1], p.x2);
    L::store(v[2], p.y1);
    L::store(v[3], p.y2);
    for (int k = 0; k < at.count; ++k) {
        for (int ch = 0; ch < at.channels; ++ch) {
            const int i = at.lane<L>(k, ch);
            filters[k]->state[at.firstChannel + ch] =
                EqChannelState{static_cast<int32_t>(v[0][i]), static_cast<int32_t>(v[1][i]),
                               static_cast<int32_t>(v[2][i]), static_cast<int32_t>(v[3][i])};
        }
    }
}

// A value the compiler must take as it is, so that it keeps the order of a sum.
template <class V>
ORVIX_AVX512_INLINE V settled(V v) {
    __asm__("" : "+v"(v));
    return v;
}

// One step: stage 0 takes the samples `in` (lanes 0..C-1), every other stage the output the
// stage above it made `skew` steps ago; the lanes of `active` filter and keep their new state
// (biquadStep's arithmetic, modulo 2^64).
//
// With S the feed-forward sum, f1 = (a1 y1) >> 12 and f2 = (a2 y2) >> 12, biquadStep keeps
// y = (S - f2 - f1) >> 11 and gives (S - f2 - f1) >> 23. For integers u and p,
// floor((u - floor(p / 2^12)) / 2^11) = floor((2^12 u - p + 4095) / 2^23): 2^12 (u - floor(p / 2^12))
// is a multiple of 2^12 that the 4095 - (p mod 2^12) added to it cannot carry past a multiple of
// 2^23. So y is also (2^12 S - (a2 y2 with its low 12 bits cleared) + 4095 - a1 y1) >> 23, whose
// low 32 bits need only the low 55 bits of each term: sums modulo 2^64 keep them. That form puts a
// product, a subtraction and one shift between one y and the next instead of two shifts; the
// output still comes from the plain sum, whose upper bits the scaled one has lost.
template <class L, int C, bool AllActive>
ORVIX_AVX512_INLINE void step(Pipeline<L>& p, const Coefficients<L>& c, __m128i in, __mmask8 active) {
    const auto x = L::template entering<C>(p.out[skew - 1], in);
    const auto older = settled(L::add(L::mul(c.b1, p.x1), L::mul(c.b2, p.x2)));
    const auto newest = L::mul(c.b0, x);
    const auto product2 = L::mul(c.a2, p.y2);
    const auto product1 = L::mul(c.a1, p.y1);
    const auto sum = L::sub(settled(L::add(L::sub(older, L::template shift<12>(product2)), newest)),
                            L::template shift<12>(product1));
    const auto scaled = settled(L::sub(L::add(L::template shiftLeft<12>(older), c.fraction), L::andNot(c.fraction, product2)));
    const auto y = L::template shift<23>(L::sub(settled(L::add(scaled, L::template shiftLeft<12>(newest))), product1));
    for (uint32_t k = skew - 1; k > 0; --k) p.out[k] = p.out[k - 1];
    p.out[0] = L::template shift<23>(sum);
    if constexpr (AllActive) {
        p.x2 = p.x1, p.x1 = x, p.y2 = p.y1, p.y1 = y;
    } else {
        p.x2 = L::select(p.x2, active, p.x1);
        p.x1 = L::select(p.x1, active, x);
        p.y2 = L::select(p.y2, active, p.y1);
        p.y1 = L::select(p.y1, active, y);
    }
}

// The lanes that filter a sample at step t: those of stages k with 0 <= t - skew k < frames.
template <class L>
__mmask8 activeLanes(uint32_t t, uint32_t frames, const Layout& at) {
    uint32_t mask = 0;
    for (int k = 0; k < at.count; ++k) {
        const uint32_t lead = skew * static_cast<uint32_t>(k);
        if (t >= lead && t - lead < frames) mask |= ((1u << at.channels) - 1) << at.lane<L>(k, 0);
    }
    return static_cast<__mmask8>(mask);
}

// Frame `frame` of the pipeline's C channels as 64-bit lanes 0..C-1.
template <int C>
ORVIX_AVX512_INLINE __m128i samplesOf(const int16_t* buffer, uint32_t channels, uint32_t frame) {
    const int16_t* at = buffer + static_cast<size_t>(channels) * frame;
    if constexpr (C == 2) return _mm_cvtepi16_epi64(_mm_loadu_si32(at));
    else return _mm_cvtsi64_si128(*at);
}

// The last stage's outputs (lanes `index`), clipped to 16 bits, into the frame's C samples.
template <class L, int C>
ORVIX_AVX512_INLINE void putOutput(const Pipeline<L>& p, typename L::V index, int16_t* at) {
    const __m128i low = _mm_shuffle_epi32(L::gather(p.out[0], index), _MM_SHUFFLE(3, 2, 2, 0));
    const __m128i clipped = _mm_packs_epi32(low, low);
    if constexpr (C == 2) _mm_storeu_si32(at, clipped);
    else *at = static_cast<int16_t>(_mm_cvtsi128_si32(clipped));
}

// Steps first..last of P pipelines of C channels each over the buffer: step t takes frame t
// (zeros past the end) and gives the last stage's output for frame t - lag (once there is one).
// The steps where every stage has a sample need no masks.
template <class L, int C, int P, bool Full>
ORVIX_AVX512_INLINE void runSteps(Pipeline<L>* p, const Coefficients<L>* c, const Layout* at, int16_t* buffer,
                                  uint32_t frames, uint32_t first, uint32_t last) {
    constexpr uint32_t channels = C * P;
    const uint32_t lag = skew * static_cast<uint32_t>(at[0].count - 1);
    alignas(64) int64_t lastLanes[8] = {};
    for (int ch = 0; ch < C; ++ch) lastLanes[ch] = at[0].lane<L>(at[0].count - 1, ch);
    const auto index = L::load(lastLanes);
    for (uint32_t t = first; t < last; ++t) {
        const __mmask8 active = Full ? 0xFF : activeLanes<L>(t, frames, at[0]);
        for (int k = 0; k < P; ++k) {
            const __m128i in = Full || t < frames ? samplesOf<C>(buffer + k * C, channels, t) : _mm_setzero_si128();
            step<L, C, Full>(p[k], c[k], in, active);
        }
        if (Full || t >= lag) {
            for (int k = 0; k < P; ++k) putOutput<L, C>(p[k], index, buffer + channels * (t - lag) + k * C);
        }
    }
}

// The buffer's channels in P pipelines of C channels: filling the pipelines, running full,
// draining them.
template <class L, int C, int P>
ORVIX_AVX512_INLINE void runPipelines(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames) {
    Layout at[P];
    Coefficients<L> c[P];
    Pipeline<L> p[P];
    for (int k = 0; k < P; ++k) {
        at[k] = Layout{count, C, static_cast<uint32_t>(k * C)};
        c[k] = loadCoefficients<L>(filters, at[k]);
        p[k] = loadState<L>(filters, at[k]);
    }
    const uint32_t lag = skew * static_cast<uint32_t>(count - 1);
    const uint32_t filled = std::min(lag, frames);
    runSteps<L, C, P, false>(p, c, at, buffer, frames, 0, filled);
    runSteps<L, C, P, true>(p, c, at, buffer, frames, filled, frames);
    runSteps<L, C, P, false>(p, c, at, buffer, frames, std::max(filled, frames), frames + lag);
    for (int k = 0; k < P; ++k) storeState<L>(p[k], filters, at[k]);
}

// The fewest lanes that hold `stages` stage lanes.
template <int C, int P>
ORVIX_AVX512_INLINE void runChannels(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames) {
    const int stages = C * count;
    if (stages <= TwoLanes::lanes) runPipelines<TwoLanes, C, P>(filters, count, buffer, frames);
    else if (stages <= FourLanes::lanes) runPipelines<FourLanes, C, P>(filters, count, buffer, frames);
    else runPipelines<EightLanes, C, P>(filters, count, buffer, frames);
}

static_assert(EQ_BAND_COUNT <= EightLanes::lanes, "every stage of a channel has a lane");

}  // namespace

ORVIX_AVX512 void eqRunChainAvx512(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames,
                                   uint32_t channels) {
    if (frames == 0) return;
    if (channels == 1) runChannels<1, 1>(filters, count, buffer, frames);
    else if (2 * count <= EightLanes::lanes) runChannels<2, 1>(filters, count, buffer, frames);
    else runChannels<1, 2>(filters, count, buffer, frames);  // a pipeline per channel
}

#endif
