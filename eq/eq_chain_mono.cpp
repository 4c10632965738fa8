#include "eq/eq_chain.h"

#if defined(__x86_64__)

#include "simd/intrinsics.h"

#include <algorithm>
#include <array>

#define ORVIX_AVX512 __attribute__((target("avx512f")))
#define ORVIX_AVX512_INLINE __attribute__((target("avx512f"), always_inline)) inline

// One channel. The only serial part of a stage is its feedback: with S the feed-forward sum,
// biquadStep keeps y = (S - f2 - f1) >> 11 where f1 = (a1 y1) >> 12 and f2 = (a2 y2) >> 12,
// which is also the low 32 bits of
//     T = (2^12 S + 4095 - (a2 y2 with its low 12 bits cleared) - a1 y1) >> 23
// (2^12 (u - floor(p / 2^12)) is a multiple of 2^12 that 4095 - (p mod 2^12) cannot carry past a
// multiple of 2^23), and those need only the low 55 bits of each term. Kept 9 bits higher, as
// U = T << 9 modulo 2^64, the new y is U's top 32 bits, sign-extended by one arithmetic shift,
// so the step from one y to the next is a product, a subtraction and that shift in scalar
// registers, which take fewer cycles for it than vector ones.
//
// Everything else runs in 512-bit vectors, a group of eight samples at a time: the feed-forward
// sums, and the outputs (S - f2 - f1) >> 23 from the sums and the y the chain made. Stage k
// chains group g - lag k while stage 0 chains group g, so all stages' chains run side by side,
// and the vector work on the groups between them runs in the same loop, in the time the
// chains wait on their products.

namespace {

constexpr uint32_t lanes = 8;  // samples in a group
constexpr int64_t lag = 3;     // groups between one stage's chain and the next one's     // groups between one stage's chain and the next one's     // groups between one stage's chain and the next one's     // groups between one stage's chain and the next one's     // groups between one stage's chain and the next one's     // groups between one stage's chain and the next one's
static_assert(lag >= 2, "a stage's outputs are made an iteration after its chain");

struct alignas(64) Group {
    int64_t v[lanes];
};

// What the iterations keep of each stage's groups, in a ring of slots by iteration: at
// iteration t stage k's sums of group t - lag k are made into slot t, its chain runs over
// slot t - 1, and its outputs are taken from slot t - lag. So one pointer reaches the chain's
// data of every stage.
struct Slot {
    Group x[EQ_BAND_COUNT];       // inputs
    Group sum[EQ_BAND_COUNT];     // S
    Group scaled[EQ_BAND_COUNT];  // (2^12 S + 4095) << 9
    Group y[EQ_BAND_COUNT];       // the y kept for each input
};
constexpr uint32_t ringSlots = 8;  // more than lag + 1
static_assert(ringSlots > lag + 1, "the slots a stage's outputs read are still there");

struct Coefficients {
    int64_t b0, b1, b2, a1, a2;
    uint64_t a1High, a2High;  // a1 << 9, a2 << 9
};

struct Pipe {
    std::array<Slot, ringSlots> ring;
    std::array<Coefficients, EQ_BAND_COUNT> c;
    int count;
    int16_t* buffer;
    uint32_t frames;
    int64_t groups;

    Slot& at(int64_t t) { return ring[static_cast<uint32_t>(t) & (ringSlots - 1)]; }
    const Slot& at(int64_t t) const { return ring[static_cast<uint32_t>(t) & (ringSlots - 1)]; }
    // The slot of stage k's group h (h from -1 on: group -1 holds the state before the
    // buffer in lanes 6 and 7).
    Slot& of(int k, int64_t h) { return at(h + lag * k); }
    const Slot& of(int k, int64_t h) const { return at(h + lag * k); }
};

constexpr uint64_t feedbackMask = ~(uint64_t{4095} << 9);

ORVIX_AVX512_INLINE __m512i load(const Group& g) { return _mm512_load_si512(g.v); }
ORVIX_AVX512_INLINE void store(Group& g, __m512i v) { _mm512_store_si512(g.v, v); }
ORVIX_AVX512_INLINE __m512i wide(int64_t v) { return _mm512_set1_epi64(v); }

// Stage k takes the inputs of its group at iteration t (64-bit lanes, the 32-bit values in
// the low halves).
ORVIX_AVX512_INLINE void feedForward(Pipe& p, int k, int64_t t, __m512i x) {
    const Coefficients& c = p.c[k];
    const __m512i before = load(p.at(t - 1).x[k]);
    Slot& now = p.at(t);
    store(now.x[k], x);
    const __m512i x1 = _mm512_alignr_epi64(x, before, 7), x2 = _mm512_alignr_epi64(x, before, 6);
    const __m512i sum = _mm512_add_epi64(_mm512_add_epi64(_mm512_mul_epi32(wide(c.b1), x1), _mm512_mul_epi32(wide(c.b2), x2)),
                                         _mm512_mul_epi32(wide(c.b0), x));
    store(now.sum[k], sum);
    store(now.scaled[k], _mm512_add_epi64(_mm512_slli_epi64(sum, 21), wide(4095 << 9)));
}

// The outputs of stage k's group whose chain ran lag - 1 iterations before t (as biquadStep
// returns them, in the low halves of the lanes).
ORVIX_AVX512_INLINE __m512i outputs(const Pipe& p, int k, int64_t t) {
    const Coefficients& c = p.c[k];
    const Slot& done = p.at(t - lag);
    const __m512i y = load(done.y[k]), before = load(p.at(t - lag - 1).y[k]);
    const __m512i f1 = _mm512_srai_epi64(_mm512_mul_epi32(wide(c.a1), _mm512_alignr_epi64(y, before, 7)), 12);
    const __m512i f2 = _mm512_srai_epi64(_mm512_mul_epi32(wide(c.a2), _mm512_alignr_epi64(y, before, 6)), 12);
    return _mm512_srai_epi64(_mm512_sub_epi64(_mm512_sub_epi64(load(done.sum[k]), f2), f1), 23);
}

// The buffer's samples of group h, zeros past its end.
ORVIX_AVX512_INLINE __m512i samples(const Pipe& p, int64_t h) {
    const int16_t* at = p.buffer + h * lanes;
    const int64_t left = p.frames - h * lanes;
    if (left >= lanes) return _mm512_cvtepi16_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    alignas(16) int16_t last[lanes] = {};
    for (int64_t i = 0; i < left; ++i) last[i] = at[i];
    return _mm512_cvtepi16_epi64(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
}

// The last stage's outputs of group h, clipped to 16 bits, into the buffer.
ORVIX_AVX512_INLINE void putSamples(Pipe& p, int64_t h, __m512i v) {
    const __m256i low = _mm512_cvtepi64_epi32(v);
    const __m128i clipped = _mm_packs_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
    int16_t* at = p.buffer + h * lanes;
    const int64_t left = p.frames - h * lanes;
    if (left >= lanes) return _mm_storeu_si128(reinterpret_cast<__m128i*>(at), clipped);
    alignas(16) int16_t last[lanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), clipped);
    for (int64_t i = 0; i < left; ++i) at[i] = last[i];
}

bool inBuffer(const Pipe& p, int64_t h) { return h >= 0 && h < p.groups; }

// The vector work of iteration t: the sums of group t - lag k of each stage k, from the
// buffer or from the outputs of the stage before, and the last stage's outputs of group
// t - lag count into the buffer.
ORVIX_AVX512_INLINE void vectorWork(Pipe& p, int64_t t) {
    if (inBuffer(p, t)) feedForward(p, 0, t, samples(p, t));
    for (int k = 1; k < p.count; ++k) {
        if (inBuffer(p, t - lag * k)) feedForward(p, k, t, outputs(p, k - 1, t));
    }
    const int64_t h = t - lag * p.count;
    if (inBuffer(p, h)) putSamples(p, h, outputs(p, p.count - 1, t));
}

// The same where every group it touches is whole and inside the buffer, for `Count` stages:
// nothing to decide, so the loop keeps its registers for the chains.
template <int Count>
ORVIX_AVX512_INLINE void vectorWorkInside(Pipe& p, int64_t t) {
    const int16_t* in = p.buffer + t * lanes;
    feedForward(p, 0, t, _mm512_cvtepi16_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))));
    for (int k = 1; k < Count; ++k) feedForward(p, k, t, outputs(p, k - 1, t));
    const __m256i low = _mm512_cvtepi64_epi32(outputs(p, Count - 1, t));
    const __m128i clipped = _mm_packs_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.buffer + (t - lag * Count) * lanes), clipped);
}

// Iterations [begin, end) while stages first..first+N-1 chain, over the slot before each
// iteration's; Inside: all stages chain, and vectorWorkInside does for the vector work. The
// last two y of each chain stay in registers from one group to the next.
template <int N, bool Inside>
ORVIX_AVX512 void runIterations(Pipe& p, int first, int64_t begin, int64_t end) {
    std::array<uint64_t, N> y1, y2, a1, a2;  // local, so that no store to the ring can change them
    for (int k = 0; k < N; ++k) {
        const Group& before = p.at(begin - 2).y[first + k];
        y1[k] = static_cast<uint64_t>(before.v[lanes - 1]);
        y2[k] = static_cast<uint64_t>(before.v[lanes - 2]);
        a1[k] = p.c[first + k].a1High, a2[k] = p.c[first + k].a2High;
    }
    for (int64_t t = begin; t < end; ++t) {
        if constexpr (Inside) vectorWorkInside<N>(p, t);
        else vectorWork(p, t);
        Slot& slot = p.at(t - 1);
        const Group* scaled = slot.scaled + first;
        Group* y = slot.y + first;
        for (uint32_t n = 0; n < lanes; ++n) {
            for (int k = 0; k < N; ++k) {
                // The part that waits on the y before last first, so that only the last
                // product and one subtraction stand between one y and the next.
                uint64_t early = static_cast<uint64_t>(scaled[k].v[n]) - ((a2[k] * y2[k]) & feedbackMask);
                __asm__("" : "+r"(early));
                const uint64_t u = early - a1[k] * y1[k];
                y2[k] = y1[k];
                y1[k] = static_cast<uint64_t>(static_cast<int64_t>(u) >> 32);
                y[k].v[n] = static_cast<int64_t>(y1[k]);
            }
        }
    }
}

template <int N>
ORVIX_AVX512 void runIterations(Pipe& p, int first, int64_t begin, int64_t end) {
    // Inside: the input group t is whole and the output group t - lag count exists.
    const int64_t insideBegin = std::max(begin, lag * N), insideEnd = std::min<int64_t>(end, p.frames / lanes);
    if (N == 0 || N != p.count || insideBegin >= insideEnd) return runIterations<N, false>(p, first, begin, end);
    runIterations<N, false>(p, first, begin, insideBegin);
    runIterations<N, true>(p, first, insideBegin, insideEnd);
    runIterations<N, false>(p, first, insideEnd, end);
}

ORVIX_AVX512 void runIterations(Pipe& p, int first, int chaining, int64_t begin, int64_t end) {
    switch (chaining) {
        case 0: return runIterations<0>(p, first, begin, end);
        case 1: return runIterations<1>(p, first, begin, end);
        case 2: return runIterations<2>(p, first, begin, end);
        case 3: return runIterations<3>(p, first, begin, end);
        case 4: return runIterations<4>(p, first, begin, end);
        default: return runIterations<5>(p, first, begin, end);
    }
}
static_assert(EQ_BAND_COUNT == 5, "a loop for every number of chaining stages");

// Stage k's value for sample i (from -2 on, the state before the buffer) in `values`.
int32_t valueAt(const Pipe& p, Group (Slot::*values)[EQ_BAND_COUNT], int k, int64_t i) {
    const int64_t group = i >= 0 ? i / lanes : -1;
    return static_cast<int32_t>((p.of(k, group).*values)[k].v[i - group * lanes]);
}

}  // namespace

ORVIX_AVX512 void eqRunChainMono(EqFilter* const* filters, int count, int16_t* buffer, uint32_t frames) {
    if (frames == 0) return;
    Pipe p;
    p.count = count;
    p.buffer = buffer;
    p.frames = frames;
    p.groups = (frames + lanes - 1) / lanes;
    for (int k = 0; k < count; ++k) {
        const EqCoefficients& c = filters[k]->c;
        const EqChannelState& state = filters[k]->state[0];
        p.c[k] = Coefficients{c.b0, c.b1, c.b2, c.a1, c.a2, static_cast<uint64_t>(int64_t{c.a1}) << 9,
                              static_cast<uint64_t>(int64_t{c.a2}) << 9};
        Group& x = p.of(k, -1).x[k] = Group{};
        Group& y = p.of(k, -1).y[k] = Group{};
        x.v[lanes - 1] = state.x1, x.v[lanes - 2] = state.x2;
        y.v[lanes - 1] = state.y1, y.v[lanes - 2] = state.y2;
    }

    // Stage k chains at iterations 1 + lag k .. groups + lag k; the last outputs leave at
    // iteration groups - 1 + lag count. Between the points where a stage starts or stops, the
    // stages that chain stay the same.
    const int64_t end = p.groups + lag * count;
    int first = 0, last = -1;  // the stages chaining
    for (int64_t t = 0; t < end;) {
        int64_t next = end;
        if (last + 1 < count) next = std::min(next, 1 + lag * (last + 1));
        if (first <= last) next = std::min(next, 1 + p.groups + lag * first);
        runIterations(p, first, last - first + 1, t, next);
        t = next;
        if (last + 1 < count && t == 1 + lag * (last + 1)) ++last;
        if (first <= last && t == 1 + p.groups + lag * first) ++first;
    }

    const int64_t lastFrame = static_cast<int64_t>(frames) - 1;
    for (int k = 0; k < count; ++k) {
        filters[k]->state[0] = EqChannelState{valueAt(p, &Slot::x, k, lastFrame), valueAt(p, &Slot::x, k, lastFrame - 1),
                                              valueAt(p, &Slot::y, k, lastFrame), valueAt(p, &Slot::y, k, lastFrame - 1)};
    }
}

#endif
