#pragma once
// Filter design: biquad coefficients for the bands whose settings changed.

#include <cstdint>

#include "eq/eq_bands.h"
#include "eq/eq_state.h"

// A(g) = 10^(g/40) for g = -12..12, the square root of the band's linear gain.
double eqGainFactor(int32_t gainDb);

// A normalised coefficient in Q23: value * 2^23 + 0.5, truncated toward zero (so negative
// values are in effect rounded up by a half). False when the result is not a finite 32-bit value.
bool eqQuantize(double value, int32_t* out);

enum class EqShape { peaking, lowShelf, highShelf };

// The shape a band is designed with: band 0 is a low shelf at Q position 1 (or 0), band 4
// a high shelf at Q position 5 or more, everything else a peaking filter.
EqShape eqBandShape(int band, uint32_t qPosition);

// Coefficients of one band at `sampleRate` (non-zero): the cookbook's peaking, low-shelf or
// high-shelf biquad in double precision, normalised by a0 and quantised to Q23 as
// value * 2^23 + 0.5 truncated toward zero. A gain outside -12..12 designs 0 dB; the
// corner is held at 0.4 x the sample rate. A design that does not give finite coefficients
// within range (a Q of 0) leaves the band passing its input through.
EqCoefficients eqDesignBand(int band, const EqBandSetting& setting, uint32_t sampleRate);

// Redesigns every band whose redesign flag is set (for equalizer.sampleRate), clears its flag and
// its filter state. A band that a writer is changing at this moment keeps its flag and is
// redesigned on the next call. Returns 0. Runs on the audio thread inside eqProcess.
uint32_t eqDesign();
