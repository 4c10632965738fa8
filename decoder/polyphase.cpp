#include "decoder/polyphase.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "decoder/dct32_avx2.h"
#include "decoder/decoder_state.h"
#include "decoder/kernel_choice.h"
#include "decoder/status.h"
#include "decoder/tables.h"

namespace {

// Lee's decomposition of the unnormalised DCT-II, X_n = sum_k x_k cos(pi n (2k + 1) / 2N):
// the sums x_k + x_(N-1-k) give the even outputs, the differences times 1 / (2 cos(...)) give
// the odd ones as B_n + B_(n+1). factors holds this size's factors with Q fraction bits, then
// those of the smaller sizes.
template <int N, int Q>
inline void lee(int32_t* x, const int32_t* factors) {
    if constexpr (N == 1) {
        (void)x;
        (void)factors;
    } else {
        int32_t a[N / 2], b[N / 2];
        for (int k = 0; k < N / 2; ++k) {
            a[k] = x[k] + x[N - 1 - k];
            int64_t d = static_cast<int64_t>(x[k] - x[N - 1 - k]) * factors[k];
            b[k] = static_cast<int32_t>((d + (int64_t{1} << (Q - 1))) >> Q);
        }
        lee<N / 2, Q + 1>(a, factors + N / 2);
        lee<N / 2, Q + 1>(b, factors + N / 2);
        for (int n = 0; n < N / 2; ++n) {
            x[2 * n] = a[n];
            x[2 * n + 1] = n + 1 < N / 2 ? b[n] + b[n + 1] : b[n];
        }
    }
}

inline int16_t clip32(int32_t v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

inline int16_t clip(int64_t sum) {
    int64_t v = ((sum >> 32) + 64) >> 7;
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

// Rounds the exact 64-bit sums to PCM and stores them at the stride.
inline void storeSlot(const int64_t* low, const int64_t* high, int16_t* out, uint32_t nch) {
    for (int j = 0; j < 16; ++j) out[j * nch] = clip(low[j]);
    for (int r = 0; r < 16; ++r) out[(31 - r) * nch] = clip(high[r]);
}

}  // namespace

// The windowing of the 16 history slots: two groups of 16 outputs, each tap a row of 16
// products summed exactly in 64 bits.
void windowSlotPortable(const int32_t* history, uint32_t slot, int16_t* out, uint32_t nch) {
    int64_t low[16] = {}, high[16] = {};
    for (uint32_t t = 0; t < kHistorySlots; ++t) {
        const int32_t* v = history + ((slot + t) & 15) * kHistoryWordsPerSlot + (t & 1) * 32;
        const int32_t* a = synthWindow[0][t];
        const int32_t* b = synthWindow[1][t];
        for (int j = 0; j < 16; ++j) low[j] += static_cast<int64_t>(a[j]) * v[j];
        for (int r = 0; r < 16; ++r) high[r] += static_cast<int64_t>(b[r]) * v[1 + r];
    }
    storeSlot(low, high, out, nch);
}

namespace {

#if defined(__x86_64__)
// The same sums, four 32 x 32 -> 64-bit products per instruction. vpmuldq takes the even
// 32-bit lanes: loads one element further on (history and shifted window) bring the odd ones
// there, summed apart. Rounding and the 32-bit results are vector work too.
__attribute__((target("avx2"))) void windowSlotAvx2(const int32_t* history, uint32_t slot, int16_t* out, uint32_t nch) {
    __m256i even[4], odd[4];
    for (int i = 0; i < 4; ++i) even[i] = odd[i] = _mm256_setzero_si256();
    // Oldest slot first: the newest was stored just now, and its loads wait least at the end.
    for (uint32_t t = kHistorySlots; t-- > 0;) {
        const int32_t* v = history + ((slot + t) & 15) * kHistoryWordsPerSlot + (t & 1) * 32;
        for (int g = 0; g < 2; ++g) {
            for (int h = 0; h < 2; ++h) {
                const int32_t* x = v + g + 8 * h;
                __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x));
                __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + 1));
                __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(synthWindow[g][t] + 8 * h));
                __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(synthWindowShifted[g][t] + 8 * h));
                even[2 * g + h] = _mm256_add_epi64(even[2 * g + h], _mm256_mul_epi32(x0, d0));
                odd[2 * g + h] = _mm256_add_epi64(odd[2 * g + h], _mm256_mul_epi32(x1, d1));
            }
        }
    }
    // (sum + 2^38) >> 39 is (hi(sum) + 64) >> 7: the upper words of the even and odd sums
    // blend into eight 32-bit results in output order, then an arithmetic shift by 7.
    const __m256i half = _mm256_set1_epi64x(int64_t{1} << 38);
    alignas(32) int32_t values[2][16];
    for (int i = 0; i < 4; ++i) {
        __m256i e = _mm256_srli_epi64(_mm256_add_epi64(even[i], half), 32);
        __m256i o = _mm256_add_epi64(odd[i], half);
        __m256i both = _mm256_srai_epi32(_mm256_blend_epi32(e, o, 0xAA), 7);
        _mm256_store_si256(reinterpret_cast<__m256i*>(values[i >> 1] + 8 * (i & 1)), both);
    }
    for (int j = 0; j < 16; ++j) out[j * nch] = clip32(values[0][j]);
    for (int r = 0; r < 16; ++r) out[(31 - r) * nch] = clip32(values[1][r]);
}
#endif

// One slot: the matrixing into the history, then the windowing into PCM.
using SlotSynthesis = void (*)(int32_t* samples, int32_t* history, uint32_t slot, int16_t* out, uint32_t nch);

void slotPortable(int32_t* samples, int32_t* history, uint32_t slot, int16_t* out, uint32_t nch) {
    dct32(samples, history, slot);
    windowSlotPortable(history, slot, out, nch);
}

#if defined(__x86_64__)
void slotAvx2(int32_t* samples, int32_t* history, uint32_t slot, int16_t* out, uint32_t nch) {
    dct32Avx2(samples, history, slot);
    windowSlotAvx2(history, slot, out, nch);
}
#endif

// Both channels of a stereo slot, interleaved into the output.
using PairSynthesis = void (*)(int32_t* const* samples, int32_t* const* history, uint32_t slot, int16_t* out);

void pairPortable(int32_t* const* samples, int32_t* const* history, uint32_t slot, int16_t* out) {
    for (int ch = 0; ch < 2; ++ch) slotPortable(samples[ch], history[ch], slot, out + ch, 2);
}

#if defined(__x86_64__)
void pairAvx2(int32_t* const* samples, int32_t* const* history, uint32_t slot, int16_t* out) {
    uint32_t at = slot * kHistoryWordsPerSlot;
    dct32PairAvx2(samples[0], history[0] + at, samples[1], history[1] + at);
    windowSlotAvx2(history[0], slot, out, 2);
    windowSlotAvx2(history[1], slot, out + 1, 2);
}
#endif

const PairSynthesis synthesizePair = ORVIX_AVX2_OR(pairAvx2, pairPortable);

const SlotSynthesis synthesizeSlot = ORVIX_AVX2_OR(slotAvx2, slotPortable);

}  // namespace

void dct32(int32_t* samples, int32_t* history, uint32_t slot) {
    lee<32, 27>(samples, dctFactors);
    int32_t* v = history + slot * kHistoryWordsPerSlot;
    for (int i = 0; i < 16; ++i) v[i] = samples[16 + i];
    v[16] = 0;
    v[32] = -samples[16];
    for (int t = 0; t < 16; ++t) v[33 + t] = -samples[15 - t];
}

int polyphaseSynthesis(int32_t* samples, int16_t* out, int32_t* history, uint32_t* synthSlot, uint32_t nch) {
    if (*synthSlot > 15) return kBadFrame;
    uint32_t slot = (*synthSlot - 1) & 15;
    *synthSlot = slot;
    synthesizeSlot(samples, history, slot, out, nch);
    return kDecodeOk;
}

int polyphaseSynthesisStereo(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot) {
    if (synthSlot[0] != synthSlot[1]) {  // histories out of step: one channel at a time
        for (int ch = 0; ch < 2; ++ch) {
            if (polyphaseSynthesis(samples[ch], out + ch, history[ch], &synthSlot[ch], 2) != kDecodeOk) return kBadFrame;
        }
        return kDecodeOk;
    }
    if (synthSlot[0] > 15) return kBadFrame;
    uint32_t slot = (synthSlot[0] - 1) & 15;
    synthSlot[0] = synthSlot[1] = slot;
    synthesizePair(samples, history, slot, out);
    return kDecodeOk;
}
