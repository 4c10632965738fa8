#include "decoder/synthesis_avx2.h"

#if defined(__x86_64__)
#include "decoder/avx2_ops.h"
#include "decoder/dct32_avx2.h"
#include "decoder/decoder_state.h"
#include "decoder/status.h"
#include "decoder/synth_history.h"
#include "decoder/tables.h"

namespace {

// The 64-bit sums of one slot: direct[c] lane l is output 4c + l, mirror[c] lane l output
// 32 - 4c - l (mirror[0] lane 0: output 16).
struct SlotSums {
    __m256i direct[4], mirror[4];
};

// The granule works on a straight run of rows: the 15 latest of the history, oldest first,
// then the granule's 18 new ones, so that the 16 rows a slot reads lie at fixed distances.
constexpr uint32_t kKeptRows = kHistorySlots - 1;
constexpr uint32_t kRunRows = kKeptRows + kTimeSlots;

ORVIX_AVX2 __m256i lanes(const int64_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// The 16 ages of the window, oldest first; newest is the row of the slot itself.
ORVIX_AVX2 SlotSums windowSums(const int32_t* newest) {
    SlotSums s;
    for (int c = 0; c < 4; ++c) s.direct[c] = s.mirror[c] = _mm256_setzero_si256();
#pragma GCC unroll 16
    for (int age = 15; age >= 0; --age) {
        const int32_t* row = newest - age * static_cast<int>(kHistoryWordsPerSlot);
        const int32_t* bank = row + (age & 1) * kOddBankWord;
        for (int c = 0; c < 4; ++c) {
            __m256i v = load8(bank + 8 * c);
            s.direct[c] = _mm256_add_epi64(s.direct[c], _mm256_mul_epi32(v, lanes(synthWindowDirect[age] + 4 * c)));
            s.mirror[c] = _mm256_add_epi64(s.mirror[c], _mm256_mul_epi32(v, lanes(synthWindowMirror[age] + 4 * c)));
        }
        if (age & 1) {  // output 0 takes V[32] = -V[0] at odd ages
            __m256i v = load8(row);
            s.direct[0] = _mm256_add_epi64(s.direct[0], _mm256_mul_epi32(v, lanes(synthWindowOddFirst[age / 2])));
        }
        // Sum age by age: left to itself the compiler forms all 136 products first and adds
        // them as a tree, which spills nearly every one of them.
        for (int c = 0; c < 4; ++c) asm("" : "+x"(s.direct[c]), "+x"(s.mirror[c]));
    }
    return s;
}

// (hi(sum) + 64) >> 7 of a and b, each sum plus 2^38 first: [a0 a1 b0 b1 | a2 a3 b2 b3].
ORVIX_AVX2 __m256i rounded(__m256i a, __m256i b) {
    const __m256i half = _mm256_set1_epi64x(int64_t{1} << 38);
    __m256 x = _mm256_castsi256_ps(_mm256_add_epi64(a, half)), y = _mm256_castsi256_ps(_mm256_add_epi64(b, half));
    return _mm256_srai_epi32(_mm256_castps_si256(_mm256_shuffle_ps(x, y, 0xDD)), 7);
}

// The slot's 32 samples, clipped to 16 bits, in order: *low outputs 0..15, *high 16..31.
ORVIX_AVX2 void slotPcm(const SlotSums& s, __m256i* low, __m256i* high) {
    // Saturating packs clip; then the pairs come back into order.
    __m256i d = _mm256_packs_epi32(rounded(s.direct[0], s.direct[1]), rounded(s.direct[2], s.direct[3]));
    *low = _mm256_permutevar8x32_epi32(d, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    __m256i p = rounded(s.mirror[0], s.mirror[1]);  // 16 31 28 27 | 30 29 26 25
    __m256i q = rounded(s.mirror[2], s.mirror[3]);  // 24 23 20 19 | 22 21 18 17
    const __m256i i = _mm256_setr_epi32(0, 7, 6, 3, 0, 7, 6, 3), j = _mm256_setr_epi32(2, 5, 4, 1, 2, 5, 4, 1);
    __m256i first = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(p, i), _mm256_permutevar8x32_epi32(q, i), 0x1E);
    __m256i second = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(q, j), _mm256_permutevar8x32_epi32(p, j), 0xF0);
    *high = _mm256_packs_epi32(first, second);  // 16..19 20..23 | 24..27 28..31
}

ORVIX_AVX2 void store16(int16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Left and right samples of a slot side by side.
ORVIX_AVX2 void storeInterleaved(int16_t* out, __m256i left, __m256i right) {
    __m256i lo = _mm256_unpacklo_epi16(left, right), hi = _mm256_unpackhi_epi16(left, right);
    store16(out, _mm256_permute2x128_si256(lo, hi, 0x20));
    store16(out + 16, _mm256_permute2x128_si256(lo, hi, 0x31));
}

__attribute__((target("avx2"))) void windowSlotsAvx2(const int32_t* const* newest, uint32_t nch, uint32_t count,
                                                     int16_t* out) {
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t at = t * kHistoryWordsPerSlot;
        __m256i low[2], high[2];
        slotPcm(windowSums(newest[0] + at), &low[0], &high[0]);
        if (nch == 2) {
            slotPcm(windowSums(newest[1] + at), &low[1], &high[1]);
            storeInterleaved(out + t * 64, low[0], low[1]);
            storeInterleaved(out + t * 64 + 32, high[0], high[1]);
        } else {
            store16(out + t * 32, low[0]);
            store16(out + t * 32 + 16, high[0]);
        }
    }
}

// The history ring, ages 14..0, into run rows 0..14; afterwards the newest 16 run rows back
// into the ring, whose newest slot has moved 18 places down.
void loadRun(const int32_t* history, uint32_t slot, int32_t* run) {
    for (uint32_t r = 0; r < kKeptRows; ++r) {
        const int32_t* from = historyRow(history, (slot + kKeptRows - 1 - r) & 15);
        for (uint32_t w = 0; w < kHistoryWordsPerSlot; ++w) run[r * kHistoryWordsPerSlot + w] = from[w];
    }
}

void storeRun(const int32_t* run, int32_t* history, uint32_t slot) {
    for (uint32_t age = 0; age < kHistorySlots; ++age) {
        const int32_t* from = run + (kRunRows - 1 - age) * kHistoryWordsPerSlot;
        int32_t* to = historyRow(history, (slot + age) & 15);
        for (uint32_t w = 0; w < kHistoryWordsPerSlot; ++w) to[w] = from[w];
    }
}

}  // namespace

__attribute__((target("avx2"))) int polyphaseGranuleWith(WindowSlots windowSlots, Transforms transforms,
                                                         int32_t* const* samples, int16_t* out, int32_t* const* history,
                                                         uint32_t* synthSlot, uint32_t nch) {
    for (uint32_t ch = 0; ch < nch; ++ch) {
        if (synthSlot[ch] > 15) return kBadFrame;
    }
    alignas(64) int32_t run[2][kRunRows * kHistoryWordsPerSlot];
    for (uint32_t ch = 0; ch < nch; ++ch) loadRun(history[ch], synthSlot[ch], run[ch]);
    // Eight transforms at a time (four slots of two channels or eight of one), then the windows
    // of those slots, so that the shuffling transforms and the multiplying windows overlap; a
    // last group that is not full fills up with a silent slot whose row goes nowhere.
    alignas(32) static const int32_t silence[kSubbands] = {};
    alignas(64) int32_t spare[kHistoryWordsPerSlot];
    uint32_t perGroup = 8 / nch;
    for (uint32_t first = 0; first < kTimeSlots; first += perGroup) {
        uint32_t count = kTimeSlots - first < perGroup ? kTimeSlots - first : perGroup;
        const int32_t* in[8];
        int32_t* rows[8];
        for (uint32_t i = 0; i < 8; ++i) {
            uint32_t ch = i / perGroup, t = first + i % perGroup;
            bool used = i % perGroup < count;
            in[i] = used ? samples[ch] + t * kSubbands : silence;
            rows[i] = used ? run[ch] + (kKeptRows + t) * kHistoryWordsPerSlot : spare;
        }
        transforms(in, rows);
        uint32_t at = (kKeptRows + first) * kHistoryWordsPerSlot;
        const int32_t* newest[2] = {run[0] + at, run[1] + at};
        windowSlots(newest, nch, count, out + first * kSubbands * nch);
    }
    for (uint32_t ch = 0; ch < nch; ++ch) {
        synthSlot[ch] = (synthSlot[ch] - kTimeSlots) & 15;
        storeRun(run[ch], history[ch], synthSlot[ch]);
    }
    return kDecodeOk;
}

int polyphaseGranuleAvx2(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                         uint32_t nch) {
    return polyphaseGranuleWith(windowSlotsAvx2, dct32EightAvx2, samples, out, history, synthSlot, nch);
}
#endif
