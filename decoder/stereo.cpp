/*
 * Finds how far the spectra reach, chooses between mid/side and intensity band by band, and
 * applies the choice in place to the requantized lines. The mark functions record the boundaries
 * in StereoPlan and the mid/side factor in bias, so they run before requantization, and stereoLong
 * and stereoShort after it. Both stages look positions up through the same helpers, which keeps
 * the bias in step with the later operation.
 */
#include "decoder/stereo.h"

#include "decoder/fill_words.h"
#include "decoder/status.h"
#include "decoder/tables.h"

namespace {

constexpr uint8_t kMidSideBias = 2;  // two quarter steps: the factor 2^(-1/2) of mid/side

// decodeScaleFactors has already negated LSF positions at their maximum, so the sign is enough
// whatever width they were read with.
inline bool illegalPosition(const StereoPlan& plan, int8_t sf) { return plan.id == 1 ? sf == 7 : sf < 0; }

// The highest band carries no position of its own in LSF streams: when the band below it is
// intensity coded too, it continues that band's position (long band 21, short band 12).
inline uint32_t longPositionBand(const StereoPlan& plan, uint32_t band) {
    return plan.id == 0 && band == 21 && plan.isBand <= 20 ? 20 : band;
}
inline uint32_t shortPositionIndex(const StereoPlan& plan, const ShortBounds& sb, uint32_t band, uint32_t w) {
    uint32_t b = plan.id == 0 && band == 12 && plan.isStart[w] <= 11 ? 11 : band;
    return sb.nlong + 3 * (b - sb.first) + w;
}

// No scaling is needed here: the factor 2^(-1/2) went into both channels through bias.
inline void sumDifference(int32_t* l, int32_t* r, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        int32_t a = l[i], b = r[i];
        l[i] = a + b;
        r[i] = a - b;
    }
}

// l * k for a Q31 factor, truncated like the upper word of k * 2l.
inline int32_t scaled(int32_t l, int32_t k) { return static_cast<int32_t>((static_cast<int64_t>(l) * k) >> 31); }

// The right channel takes the remainder, so left plus right gives back the input exactly. Position
// 7 does not get here, as intensityBand handles it first.
void intensityMpeg1(int32_t* l, int32_t* r, uint32_t count, uint32_t pos) {
    int32_t k = intensityLeft[pos];
    for (uint32_t i = 0; i < count; ++i) {
        int32_t left = scaled(l[i], k);
        r[i] = l[i] - left;
        l[i] = left;
    }
}

void intensityLsf(int32_t* l, int32_t* r, uint32_t count, uint32_t pos, uint32_t intensityScale) {
    // q counts quarter steps of attenuation: pos 5 with intensityScale 1 gives 3 << 1 = 6, a
    // factor 2^(-2/4) and a shift by 1. Odd positions attenuate the left channel, even ones the
    // right.
    uint32_t q = ((pos + 1) >> 1) << intensityScale;
    int32_t f = quarterPower[q & 3];
    uint32_t shift = q >> 2;
    // Shifting a 32-bit value by 32 or more is undefined.
    if (shift > 31) shift = 31;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t v = scaled(l[i], f) >> shift;
        if (pos & 1) {
            r[i] = l[i];
            l[i] = v;
        } else {
            r[i] = v;
        }
    }
}

// One intensity band; shortBlock selects the short-block treatment of illegal positions.
int intensityBand(int32_t* l, int32_t* r, uint32_t count, const StereoPlan& plan, int8_t sf, bool shortBlock) {
    if (plan.id == 1) {
        uint32_t pos = static_cast<uint8_t>(sf);
        // The cast turns a negative value into one above 7, so it is rejected too.
        if (pos > 7) return kBadFrame;
        if (pos == 7) {
            // The right channel has no lines of its own here, so sum and difference both reduce to
            // the left lines, already biased.
            if (plan.ms) copyWords(l, r, count);
            else if (shortBlock) intensityMpeg1(l, r, count, 6);
            return kDecodeOk;
        }
        intensityMpeg1(l, r, count, pos);
        return kDecodeOk;
    }
    if (sf < 0) {
        if (plan.ms) intensityLsf(l, r, count, 0, plan.intensityScale);
        else if (shortBlock) fillWords(0, r, count);
        return kDecodeOk;
    }
    intensityLsf(l, r, count, static_cast<uint32_t>(sf), plan.intensityScale);
    return kDecodeOk;
}

}  // namespace

void scanShortBands(const int32_t* lines, ShortBounds* sb, const uint16_t* shortStart, uint32_t count) {
    int32_t top = static_cast<int32_t>(sb->first) - 1;
    for (int32_t b = 12; b >= static_cast<int32_t>(sb->first); --b) {
        if (3u * shortStart[b] < count) {
            top = b;
            break;
        }
    }
    sb->lineBound = 0;
    for (uint32_t w = 0; w < 3; ++w) {
        sb->bound[w] = sb->first;
        uint32_t end = shortStart[sb->first];
        for (int32_t b = top; b >= static_cast<int32_t>(sb->first); --b) {
            uint32_t start = shortStart[b], width = shortStart[b + 1] - start;
            const int32_t* window = lines + 3 * start + w * width;
            uint32_t i = width;
            while (i >= 2 && window[i - 1] == 0 && window[i - 2] == 0) i -= 2;
            if (i >= 2) {
                sb->bound[w] = static_cast<uint32_t>(b) + 1;
                end = start + (window[i - 1] != 0 ? i : i - 1);
                break;
            }
        }
        if (end > sb->lineBound) sb->lineBound = end;
    }
}

void markStereoLong(StereoPlan* plan, uint8_t bias[2][40], const uint32_t counts[2], const int8_t* rightSf,
                    const uint16_t* longStart, bool mixed) {
    // With intensity on, mid/side ends with the right channel's lines; above them only the left
    // carries signal.
    uint32_t b = plan->is ? counts[1] : (counts[0] > counts[1] ? counts[0] : counts[1]);
    uint32_t maxBand = 22;
    if (mixed) {
        if (b > 36) b = 36;
        maxBand = plan->id == 1 ? 8 : 6;
    }
    plan->isBand = 0;
    for (uint32_t band = 22; band-- > 0;) {
        // A band partly below b counts whole: with starts 0, 4, 8 and b = 5, isBand is 2.
        if (longStart[band] < b) {
            plan->isBand = band + 1;
            break;
        }
    }
    // Only entries that need the bias are written, so the array has to arrive zeroed.
    if (!plan->ms) return;
    for (uint32_t band = 0; band < plan->isBand; ++band) bias[0][band] = bias[1][band] = kMidSideBias;
    if (!plan->is) return;
    for (uint32_t band = plan->isBand; band < maxBand; ++band) {
        if (illegalPosition(*plan, rightSf[longPositionBand(*plan, band)])) bias[0][band] = kMidSideBias;
    }
}

void markStereoShort(StereoPlan* plan, uint8_t bias[2][40], const ShortBounds& left, const ShortBounds& right,
                     const int8_t* rightSf) {
    // Filled even without mid/side because stereoShort needs it, and before the marking loop
    // because shortPositionIndex reads it.
    for (uint32_t w = 0; w < 3; ++w) {
        uint32_t larger = left.bound[w] > right.bound[w] ? left.bound[w] : right.bound[w];
        plan->isStart[w] = plan->is ? right.bound[w] : larger;
    }
    if (!plan->ms) return;
    for (uint32_t w = 0; w < 3; ++w) {
        for (uint32_t b = left.first; b < plan->isStart[w]; ++b) {
            uint32_t index = left.nlong + 3 * (b - left.first) + w;
            bias[0][index] = bias[1][index] = kMidSideBias;
        }
        if (!plan->is) continue;
        for (uint32_t b = plan->isStart[w]; b < left.bound[w]; ++b) {
            if (illegalPosition(*plan, rightSf[shortPositionIndex(*plan, left, b, w)]))
                bias[0][left.nlong + 3 * (b - left.first) + w] = kMidSideBias;
        }
    }
}

int stereoLong(int32_t* left, int32_t* right, const StereoPlan& plan, const int8_t* rightSf,
               const uint16_t* longStart, uint32_t endLine) {
    if (plan.ms) sumDifference(left, right, longStart[plan.isBand]);
    if (!plan.is) return kDecodeOk;
    for (uint32_t b = plan.isBand; b < 22 && longStart[b] < endLine; ++b) {
        uint32_t start = longStart[b], count = longStart[b + 1] - start;
        // On failure the bands before this one are already converted, so the spectrum is no longer
        // usable.
        if (intensityBand(left + start, right + start, count, plan, rightSf[longPositionBand(plan, b)], false) != kDecodeOk)
            return kBadFrame;
    }
    return kDecodeOk;
}

int stereoShort(int32_t* left, int32_t* right, const StereoPlan& plan, const int8_t* rightSf,
                const uint16_t* shortStart, const ShortBounds& bounds) {
    for (uint32_t w = 0; w < 3; ++w) {
        for (uint32_t b = bounds.first; b < bounds.bound[w]; ++b) {
            uint32_t start = shortStart[b], width = shortStart[b + 1] - start;
            // In stream order a band's three windows lie side by side: start 4, width 4, window 2
            // gives 12 + 8 = 20. This has to run before reorderShort changes that order.
            uint32_t at = 3 * start + w * width;
            if (b < plan.isStart[w]) {
                if (plan.ms) sumDifference(left + at, right + at, width);
                continue;
            }
            if (!plan.is) continue;
            int8_t sf = rightSf[shortPositionIndex(plan, bounds, b, w)];
            if (intensityBand(left + at, right + at, width, plan, sf, true) != kDecodeOk) return kBadFrame;
        }
    }
    return kDecodeOk;
}
