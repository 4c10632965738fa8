#include "decoder/polyphase.h"

#include "decoder/decoder_state.h"
#include "decoder/kernel_choice.h"
#include "decoder/status.h"
#include "decoder/synth_history.h"
#include "decoder/synthesis_avx2.h"
#include "decoder/synthesis_avx512.h"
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

inline int16_t clip(int64_t sum) {
    int64_t v = ((sum >> 32) + 64) >> 7;
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

}  // namespace

void dct32(int32_t* samples, int32_t* history, uint32_t slot) {
    lee<32, 27>(samples, dctFactors);
    storeHistoryRow(samples, historyRow(history, slot));
}

// Each output is the exact 64-bit sum of its 16 products; every lane of the bank read at an age
// feeds two outputs.
void windowSlotPortable(const int32_t* history, uint32_t slot, int16_t* out, uint32_t nch) {
    int64_t sum[32] = {};
    for (uint32_t age = 0; age < kHistorySlots; ++age) {
        const int32_t* row = historyRow(history, (slot + age) & 15);
        const int32_t* bank = row + (age & 1) * kOddBankWord;
        for (uint32_t i = 0; i < 16; ++i) {
            int64_t v = bank[2 * i];
            sum[i] += synthWindowDirect[age][i] * v;
            sum[i == 0 ? 16 : 32 - i] += synthWindowMirror[age][i] * v;
        }
        if (age & 1) sum[0] += synthWindowOddFirst[age / 2][0] * row[0];
    }
    for (uint32_t j = 0; j < 32; ++j) out[j * nch] = clip(sum[j]);
}

int polyphaseSynthesis(int32_t* samples, int16_t* out, int32_t* history, uint32_t* synthSlot, uint32_t nch) {
    if (*synthSlot > 15) return kBadFrame;
    uint32_t slot = (*synthSlot - 1) & 15;
    *synthSlot = slot;
    dct32(samples, history, slot);
    windowSlotPortable(history, slot, out, nch);
    return kDecodeOk;
}

int polyphaseGranulePortable(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                             uint32_t nch) {
    for (uint32_t ch = 0; ch < nch; ++ch) {
        if (synthSlot[ch] > 15) return kBadFrame;
    }
    for (uint32_t t = 0; t < kTimeSlots; ++t) {
        for (uint32_t ch = 0; ch < nch; ++ch)
            polyphaseSynthesis(samples[ch] + t * kSubbands, out + t * kSubbands * nch + ch, history[ch], &synthSlot[ch],
                               nch);
    }
    return kDecodeOk;
}

namespace {

using GranuleSynthesis = int (*)(int32_t* const*, int16_t*, int32_t* const*, uint32_t*, uint32_t);

const GranuleSynthesis granuleKernel =
    ORVIX_AVX512_OR(polyphaseGranuleAvx512, ORVIX_AVX2_OR(polyphaseGranuleAvx2, polyphaseGranulePortable));

}  // namespace

int polyphaseGranule(int32_t* const* samples, int16_t* out, int32_t* const* history, uint32_t* synthSlot,
                     uint32_t nch) {
    return granuleKernel(samples, out, history, synthSlot, nch);
}
