#include "decoder/synthesis_avx512.h"

#if defined(__x86_64__)
#include "simd/intrinsics.h"
#include "decoder/dct32_avx2.h"
#include "decoder/decoder_state.h"
#include "decoder/synth_history.h"
#include "decoder/synthesis_avx2.h"
#include "decoder/tables.h"

namespace {

#define ORVIX_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

ORVIX_AVX512 __m512i load16(const void* p) { return _mm512_load_si512(p); }

// The exact 64-bit window sums of one slot: direct[h] lane l is output 8h + l, mirror[0] lane l
// output 32 - l (lane 0: output 16), mirror[1] lane l output 24 - l.
struct SlotSums {
    __m512i direct[2], mirror[2];
};

// The window of one slot for NCH channels: every coefficient vector is loaded once for all of
// them, and each 512-bit multiply makes eight of the exact 64-bit products.
template <uint32_t NCH>
ORVIX_AVX512 void windowSums(const int32_t* const* newest, uint32_t at, SlotSums* sums) {
    for (uint32_t ch = 0; ch < NCH; ++ch)
        for (int h = 0; h < 2; ++h) sums[ch].direct[h] = sums[ch].mirror[h] = _mm512_setzero_si512();
#pragma GCC unroll 16
    for (int age = 15; age >= 0; --age) {
        __m512i d[2], m[2];
        for (int h = 0; h < 2; ++h) {
            d[h] = load16(synthWindowDirect[age] + 8 * h);
            m[h] = load16(synthWindowMirror[age] + 8 * h);
        }
        for (uint32_t ch = 0; ch < NCH; ++ch) {
            SlotSums& s = sums[ch];
            const int32_t* row = newest[ch] + at - age * static_cast<int>(kHistoryWordsPerSlot);
            const int32_t* bank = row + (age & 1) * kOddBankWord;
            for (int h = 0; h < 2; ++h) {
                __m512i v = load16(bank + 16 * h);
                s.direct[h] = _mm512_add_epi64(s.direct[h], _mm512_mul_epi32(v, d[h]));
                s.mirror[h] = _mm512_add_epi64(s.mirror[h], _mm512_mul_epi32(v, m[h]));
            }
            if (age & 1) {  // output 0 takes V[32] = -V[0] at odd ages; the other lanes' factors are 0
                __m512i first = _mm512_zextsi256_si512(
                    _mm256_load_si256(reinterpret_cast<const __m256i*>(synthWindowOddFirst[age / 2])));
                s.direct[0] = _mm512_add_epi64(s.direct[0], _mm512_mul_epi32(load16(row), first));
            }
            // Age by age, as in the AVX2 form: the compiler would otherwise form the products first.
            for (int h = 0; h < 2; ++h) asm("" : "+v"(s.direct[h]), "+v"(s.mirror[h]));
        }
    }
}

// (hi(sum + 2^38)) >> 7 of each lane, clipped to 16 bits: the AVX2 form's rounding.
ORVIX_AVX512 __m128i rounded(__m512i sum) {
    return _mm512_cvtsepi64_epi16(_mm512_srai_epi64(_mm512_add_epi64(sum, _mm512_set1_epi64(int64_t{1} << 38)), 39));
}

// A slot's samples as 32 words: outputs 0..15, then those of mirror[0] and mirror[1] as they lie,
// 16 31 30 .. 25 and 24 23 .. 17; word 48 - j holds output j for j = 17..31.
ORVIX_AVX512 __m512i slotWords(const SlotSums& s) {
    __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(rounded(s.direct[0])), rounded(s.direct[1]), 1);
    __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(rounded(s.mirror[0])), rounded(s.mirror[1]), 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Where output j lies among a slot's words.
constexpr int16_t wordOf(int j) { return static_cast<int16_t>(j <= 16 ? j : 48 - j); }

struct WordOrder {
    alignas(64) int16_t mono[32];
    alignas(64) int16_t stereo[2][32];  // left words 0..31, right 32..63, in output order
};

constexpr WordOrder wordOrder = [] {
    WordOrder o{};
    for (int j = 0; j < 32; ++j) o.mono[j] = wordOf(j);
    for (int p = 0; p < 64; ++p) o.stereo[p / 32][p % 32] = static_cast<int16_t>(wordOf(p / 2) + 32 * (p % 2));
    return o;
}();

ORVIX_AVX512 __m512i order(const int16_t* index) { return _mm512_load_si512(index); }

template <uint32_t NCH>
__attribute__((target("avx512f,avx512bw"))) void windowSlots(const int32_t* const* newest, uint32_t count,
                                                             int16_t* out) {
    for (uint32_t t = 0; t < count; ++t) {
        SlotSums sums[NCH];
        windowSums<NCH>(newest, t * kHistoryWordsPerSlot, sums);
        __m512i left = slotWords(sums[0]);
        if constexpr (NCH == 2) {
            __m512i right = slotWords(sums[1]);
            _mm512_storeu_si512(out + 64 * t, _mm512_permutex2var_epi16(left, order(wordOrder.stereo[0]), right));
            _mm512_storeu_si512(out + 64 * t + 32, _mm512_permutex2var_epi16(left, order(wordOrder.stereo[1]), right));
        } else {
            _mm512_storeu_si512(out + 32 * t, _mm512_permutexvar_epi16(order(wordOrder.mono), left));
        }
    }
}

__attribute__((target("avx512f,avx512bw"))) void windowSlotsAvx512(const int32_t* const* newest, uint32_t nch,
                                                                   uint32_t count, int16_t* out) {
    if (nch == 2) windowSlots<2>(newest, count, out);
    else windowSlots<1>(newest, count, out);
}

}  // namespace

int polyphaseGranuleAvx512(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                           uint32_t nch) {
    return polyphaseGranuleWith(windowSlotsAvx512, dct32EightAvx512, samples, out, history, synthSlot, nch);
}
#endif
