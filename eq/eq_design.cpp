/*
 * Turns band settings into 2^23-scaled biquad coefficients for the chain kernels. eqDesign visits
 * the bands flagged for redesign, takes a setting, has eqDesignBand compute and quantize the
 * filter, then installs it with cleared state. Those are plain writes, so eqDesign must not
 * overlap a kernel running on the same filters.
 */
#include "eq/eq_design.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr double q23One = 8388608.0;  // 2^23

bool quantize(double value, double a0, int32_t* out) { return eqQuantize(value / a0, out); }

}  // namespace

bool eqQuantize(double value, int32_t* out) {
    double scaled = value * q23One + 0.5;
    // The open bounds leave room for the cast's truncation: -2147483648.5 still becomes the lowest
    // int32_t. On failure *out is left untouched.
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return false;  // also NaN
    *out = static_cast<int32_t>(scaled);
    return true;
}

double eqGainFactor(int32_t gainDb) {
    static const std::array<double, 2 * EQ_MAX_GAIN_DB + 1> table = [] {
        std::array<double, 2 * EQ_MAX_GAIN_DB + 1> t{};
        // Dividing by 40, not 20, gives the square root of the amplitude gain: a peaking filter's
        // response at its centre is A squared.
        for (int g = -EQ_MAX_GAIN_DB; g <= EQ_MAX_GAIN_DB; ++g) t[g + EQ_MAX_GAIN_DB] = std::pow(10.0, g / 40.0);
        return t;
    }();
    if (gainDb < -EQ_MAX_GAIN_DB || gainDb > EQ_MAX_GAIN_DB) gainDb = 0;
    return table[gainDb + EQ_MAX_GAIN_DB];
}

EqShape eqBandShape(int band, uint32_t qPosition) {
    if (band == 0 && qPosition <= 1) return EqShape::lowShelf;
    if (band == EQ_BAND_COUNT - 1 && qPosition >= 5) return EqShape::highShelf;
    return EqShape::peaking;
}

EqCoefficients eqDesignBand(int band, const EqBandSetting& setting, uint32_t sampleRate) {
    const double A = eqGainFactor(setting.gain);
    // Caps the centre at 0.4 of the rate, below half of it: 44100 gives 17640. The 64-bit product
    // cannot wrap.
    const uint32_t limit = static_cast<uint32_t>(uint64_t{4} * sampleRate / 10);
    const uint32_t fc = std::min(setting.centre, limit);
    const double w0 = twoPi * fc / sampleRate;
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    // q10 is Q in tenths, so 7 gives sn / 1.4. A zero ends as NaN in the peaking case, which
    // quantize refuses.
    const double alpha = sn / (2.0 * setting.q10) * 10.0;
    // The shelves use this instead of alpha, so their slope ignores q10.
    const double beta = std::sqrt(2.0 * A) * sn;

    double b0, b1, b2, a0, a1, a2;
    switch (eqBandShape(band, setting.qPosition)) {
    case EqShape::lowShelf:
        b0 = A * ((A + 1) - (A - 1) * cs + beta);
        b1 = 2 * A * ((A - 1) - (A + 1) * cs);
        b2 = A * ((A + 1) - (A - 1) * cs - beta);
        a0 = (A + 1) + (A - 1) * cs + beta;
        a1 = -2 * ((A - 1) + (A + 1) * cs);
        a2 = (A + 1) + (A - 1) * cs - beta;
        break;
    case EqShape::highShelf:
        b0 = A * ((A + 1) + (A - 1) * cs + beta);
        b1 = -2 * A * ((A - 1) + (A + 1) * cs);
        b2 = A * ((A + 1) + (A - 1) * cs - beta);
        a0 = (A + 1) - (A - 1) * cs + beta;
        a1 = 2 * ((A - 1) - (A + 1) * cs);
        a2 = (A + 1) - (A - 1) * cs - beta;
        break;
    case EqShape::peaking:
    default:
        b0 = 1 + alpha * A;
        b1 = -2 * cs;
        b2 = 1 - alpha * A;
        a0 = 1 + alpha / A;
        a1 = -2 * cs;
        a2 = 1 - alpha / A;
        break;
    }

    EqCoefficients c;
    if (quantize(b0, a0, &c.b0) && quantize(b1, a0, &c.b1) && quantize(b2, a0, &c.b2) &&
        quantize(a1, a0, &c.a1) && quantize(a2, a0, &c.a2)) {
        return c;
    }
    // Unity gain: b0 is 1.0, so samples pass unchanged if any coefficient does not fit.
    return EqCoefficients{1 << 23, 0, 0, 0, 0};
}

uint32_t eqDesign() {
    const uint32_t sampleRate = equalizer.sampleRate;
    for (int band = 0; band < EQ_BAND_COUNT; ++band) {
        EqBand& b = equalizer.eqBands[band];
        // Lowered before the setting is read, so a change arriving during the design raises it
        // again and is not lost.
        if (b.redesign.exchange(0, std::memory_order_acq_rel) == 0) continue;
        EqBandSetting setting;
        if (!eqTryReadBand(band, &setting)) {
            b.redesign.store(1, std::memory_order_release);  // the writer raises it again anyway
            continue;
        }
        EqFilter& filter = equalizer.eqFilters[band];
        filter.c = eqDesignBand(band, setting, sampleRate);
        // The old history came from the previous coefficients, so both channels restart from
        // silence.
        filter.state[0] = EqChannelState{};
        filter.state[1] = EqChannelState{};
        equalizer.designedGain[band] = setting.gain;
    }
    return 0;
}
