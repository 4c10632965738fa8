#include "decoder/hybrid.h"

#include "decoder/avx2_ops.h"
#include "decoder/decoder_state.h"
#include "decoder/fill_words.h"
#include "decoder/imdct.h"
#include "decoder/imdct_avx2.h"
#include "decoder/imdct_avx512.h"
#include "decoder/kernel_choice.h"
#include "decoder/status.h"
#include "decoder/tables.h"

void overlapAdd(const int32_t* y, int32_t* prev, int32_t* column, bool invert) {
    for (uint32_t t = 0; t < kTimeSlots; ++t) {
        int32_t v = y[t] + prev[t];
        column[t * kSubbands] = invert && (t & 1) ? -v : v;
        prev[t] = y[18 + t];
    }
}

void longSubbandPortable(const int32_t* lines, uint32_t windowType, int32_t* prev, int32_t* column, bool invert) {
    int32_t y[36];
    imdctLong(lines, y, windowType);
    overlapAdd(y, prev, column, invert);
}

namespace {

const int32_t silence[36] = {};  // the transform of a silent subband

}  // namespace

void longSubbandsPortable(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap,
                          int32_t* out) {
    for (uint32_t sb = 0; sb < s; ++sb) {
        int32_t* prev = overlap + sb * kTimeSlots;
        if (sb < n) longSubbandPortable(spectrum + sb * kTimeSlots, windowType, prev, out + sb, sb & 1);
        else overlapAdd(silence, prev, out + sb, sb & 1);
    }
}

#if defined(__x86_64__)
void longSubbandsAvx2(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap,
                      int32_t* out) {
    for (uint32_t sb = 0; sb < s; sb += 8) {
        uint32_t withSignal = n > sb ? n - sb : 0;
        imdctLongEightAvx2(spectrum + sb * kTimeSlots, withSignal < 8 ? withSignal : 8, windowType,
                           overlap + sb * kTimeSlots, out + sb);
    }
}

// Sixteen subbands at a time, eight where no more than eight are left.
__attribute__((target("avx512f"))) void longSubbandsAvx512(const int32_t* spectrum, uint32_t n, uint32_t s,
                                                           uint32_t windowType, int32_t* overlap, int32_t* out) {
    for (uint32_t sb = 0; sb < s;) {
        uint32_t withSignal = n > sb ? n - sb : 0;
        const int32_t* lines = spectrum + sb * kTimeSlots;
        int32_t* prev = overlap + sb * kTimeSlots;
        if (s - sb > 8) {
            imdctLongSixteenAvx512(lines, withSignal < 16 ? withSignal : 16, windowType, prev, out + sb);
            sb += 16;
        } else {
            imdctLongEightAvx2(lines, withSignal < 8 ? withSignal : 8, windowType, prev, out + sb);
            sb += 8;
        }
    }
}
#endif

namespace {

using LongSubbands = void (*)(const int32_t*, uint32_t, uint32_t, uint32_t, int32_t*, int32_t*);

const LongSubbands longSubbandsKernel =
    ORVIX_AVX512_OR(longSubbandsAvx512, ORVIX_AVX2_OR(longSubbandsAvx2, longSubbandsPortable));

}  // namespace

void longSubbands(const int32_t* spectrum, uint32_t n, uint32_t s, uint32_t windowType, int32_t* overlap,
                  int32_t* out) {
    longSubbandsKernel(spectrum, n, s, windowType, overlap, out);
}

void antialiasPortable(int32_t* spectrum, uint32_t n) {
    for (uint32_t k = 1; k < n; ++k) {
        int32_t* boundary = spectrum + 18 * k;
        for (int i = 0; i < 8; ++i) {
            int32_t cs = aliasFactors[2 * i], ca = aliasFactors[2 * i + 1];
            int32_t lower = boundary[-1 - i], upper = boundary[i];
            int64_t l = static_cast<int64_t>(cs) * lower - static_cast<int64_t>(ca) * upper;
            int64_t u = static_cast<int64_t>(cs) * upper + static_cast<int64_t>(ca) * lower;
            boundary[-1 - i] = static_cast<int32_t>(l >> 32) * 2;
            boundary[i] = static_cast<int32_t>(u >> 32) * 2;
        }
    }
}

namespace {

#if defined(__x86_64__)
// The eight butterflies of a boundary side by side: lane i holds line 18k - 1 - i (lower,
// loaded reversed) and line 18k + i (upper).
struct AliasLanes {
    alignas(32) int32_t cs[8], ca[8];
};

const AliasLanes aliasLanes = [] {
    AliasLanes a{};
    for (int i = 0; i < 8; ++i) a.cs[i] = aliasFactors[2 * i], a.ca[i] = aliasFactors[2 * i + 1];
    return a;
}();

// 2 hi(a c + b d) per lane, the sums of products exact in 64 bits.
ORVIX_AVX2 __m256i twiceHigh(__m256i a, __m256i c, __m256i b, __m256i d) {
    __m256i even = _mm256_add_epi64(_mm256_mul_epi32(a, c), _mm256_mul_epi32(b, d));
    __m256i odd = _mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(c, 32)),
                                   _mm256_mul_epi32(_mm256_srli_epi64(b, 32), _mm256_srli_epi64(d, 32)));
    return _mm256_slli_epi32(_mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA), 1);
}

__attribute__((target("avx2"))) void antialiasAvx2(int32_t* spectrum, uint32_t n) {
    const __m256i cs = load8(aliasLanes.cs), ca = load8(aliasLanes.ca);
    const __m256i minusCa = _mm256_sub_epi32(_mm256_setzero_si256(), ca);
    for (uint32_t k = 1; k < n; ++k) {
        int32_t* boundary = spectrum + 18 * k;
        __m256i lower = reversed(load8(boundary - 8)), upper = load8(boundary);
        store8(boundary - 8, reversed(twiceHigh(cs, lower, minusCa, upper)));
        store8(boundary, twiceHigh(cs, upper, ca, lower));
    }
}
#endif

using Antialias = void (*)(int32_t* spectrum, uint32_t n);

const Antialias antialiasKernel = ORVIX_AVX2_OR(antialiasAvx2, antialiasPortable);

}  // namespace

void antialias(int32_t* spectrum, uint32_t n) { antialiasKernel(spectrum, n); }

int hybridSynthesis(int32_t* spectrum, int32_t* subbandSamples, int32_t* overlap, uint32_t count,
                    uint32_t* activeSubbands, uint32_t blockType, uint32_t mixedBlockFlag) {
    if (count > kLinesPerGranule || *activeSubbands > kSubbands || blockType > 3 || mixedBlockFlag > 1)
        return kBadFrame;
    bool shortBlock = blockType == 2;
    bool mixed = shortBlock && mixedBlockFlag == 1;
    // Subbands that can hold signal; long blocks allow for the butterflies spreading a line up
    // to eight lines into the next subband. x * 3641 >> 16 is x / 18 for these ranges.
    uint32_t n = shortBlock ? ((count + 17) * 3641) >> 16 : ((count + 26) * 3641) >> 16;
    if (mixed && n < 2) n = 2;
    if (n > kSubbands) n = kSubbands;

    if (!shortBlock) antialias(spectrum, n);
    else if (mixed) antialias(spectrum, n < 2 ? n : 2);

    uint32_t s = *activeSubbands > n ? *activeSubbands : n;
    *activeSubbands = n;
    if (!shortBlock) {
        // A set mixed flag puts the two lowest subbands on the normal window, whatever the
        // block type: that is how start and stop windows with it are coded. They are done
        // again with it, from the overlap they had.
        uint32_t normal = mixedBlockFlag == 1 ? (n < 2 ? n : 2) : 0;
        int32_t kept[2 * kTimeSlots];
        copyWords(overlap, kept, normal * kTimeSlots);
        longSubbands(spectrum, n, s, blockType, overlap, subbandSamples);
        for (uint32_t sb = 0; sb < normal; ++sb) {
            longSubbandPortable(spectrum + sb * kTimeSlots, 0, kept + sb * kTimeSlots, subbandSamples + sb, sb & 1);
            copyWords(kept + sb * kTimeSlots, overlap + sb * kTimeSlots, kTimeSlots);
        }
    } else {
        int32_t y[36];
        for (uint32_t sb = 0; sb < s; ++sb) {
            int32_t* prev = overlap + sb * kTimeSlots;
            int32_t* column = subbandSamples + sb;
            bool invert = sb & 1;  // frequency inversion of odd subbands at odd slots
            const int32_t* lines = spectrum + sb * kTimeSlots;
            if (sb >= n) {
                overlapAdd(silence, prev, column, invert);
            } else if (mixed && sb < 2) {  // the long part of a mixed block: the normal window
                longSubbandPortable(lines, 0, prev, column, invert);
            } else {
                imdctShort(lines, y);
                overlapAdd(y, prev, column, invert);
            }
        }
    }
    // Column by column: row by row the compiler makes a string store of each short row, whose
    // start-up costs more than the stores themselves.
    for (uint32_t sb = s; sb < kSubbands; ++sb) {
        for (uint32_t t = 0; t < kTimeSlots; ++t) subbandSamples[t * kSubbands + sb] = 0;
    }
    return kDecodeOk;
}
