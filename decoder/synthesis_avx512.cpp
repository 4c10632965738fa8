#include "decoder/synthesis_avx512.h"

#if defined(__x86_64__)
#include "decoder/avx512_include.h"
#include "decoder/decoder_state.h"
#include "decoder/synth_history.h"
#include "decoder/synthesis_avx2.h"
#include "decoder/tables.h"

namespace {

#define ORVIX_AVX512 __attribute__((target("avx512f"), always_inline)) inline

ORVIX_AVX512 __m512i load16(const void* p) { return _mm512_load_si512(p); }

// The window of one slot for NCH channels: every coefficient vector is loaded once for all of
// them, and each 512-bit multiply makes eight of the exact 64-bit products.
template <uint32_t NCH>
ORVIX_AVX512 void windowSums(const int32_t* const* newest, SlotSums* sums) {
    __m512i direct[NCH][2], mirror[NCH][2];
    for (uint32_t ch = 0; ch < NCH; ++ch)
        for (int h = 0; h < 2; ++h) direct[ch][h] = mirror[ch][h] = _mm512_setzero_si512();
#pragma GCC unroll 16
    for (int age = 15; age >= 0; --age) {
        __m512i d[2], m[2];
        for (int h = 0; h < 2; ++h) {
            d[h] = load16(synthWindowDirect[age] + 8 * h);
            m[h] = load16(synthWindowMirror[age] + 8 * h);
        }
        for (uint32_t ch = 0; ch < NCH; ++ch) {
            const int32_t* row = newest[ch] - age * static_cast<int>(kHistoryWordsPerSlot);
            const int32_t* bank = row + (age & 1) * kOddBankWord;
            for (int h = 0; h < 2; ++h) {
                __m512i v = load16(bank + 16 * h);
                direct[ch][h] = _mm512_add_epi64(direct[ch][h], _mm512_mul_epi32(v, d[h]));
                mirror[ch][h] = _mm512_add_epi64(mirror[ch][h], _mm512_mul_epi32(v, m[h]));
            }
            if (age & 1) {  // output 0 takes V[32] = -V[0] at odd ages; the other lanes' factors are 0
                __m512i first = _mm512_zextsi256_si512(
                    _mm256_load_si256(reinterpret_cast<const __m256i*>(synthWindowOddFirst[age / 2])));
                direct[ch][0] = _mm512_add_epi64(direct[ch][0], _mm512_mul_epi32(load16(row), first));
            }
            // Age by age, as in the AVX2 form: the compiler would otherwise form the products first.
            for (int h = 0; h < 2; ++h) asm("" : "+v"(direct[ch][h]), "+v"(mirror[ch][h]));
        }
    }
    for (uint32_t ch = 0; ch < NCH; ++ch) {
        for (int h = 0; h < 2; ++h) {
            sums[ch].direct[2 * h] = _mm512_castsi512_si256(direct[ch][h]);
            sums[ch].direct[2 * h + 1] = _mm512_extracti64x4_epi64(direct[ch][h], 1);
            sums[ch].mirror[2 * h] = _mm512_castsi512_si256(mirror[ch][h]);
            sums[ch].mirror[2 * h + 1] = _mm512_extracti64x4_epi64(mirror[ch][h], 1);
        }
    }
}

__attribute__((target("avx512f"))) void windowSumsAvx512(const int32_t* const* newest, uint32_t nch, SlotSums* sums) {
    if (nch == 2) windowSums<2>(newest, sums);
    else windowSums<1>(newest, sums);
}

}  // namespace

int polyphaseGranuleAvx512(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                           uint32_t nch) {
    return polyphaseGranuleWith(windowSumsAvx512, samples, out, history, synthSlot, nch);
}
#endif
