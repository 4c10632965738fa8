/*
 * EqTest calls resetEqualizer before and after each test, because the tests share the one global
 * equalizer and would otherwise inherit bands, filter history or timing from each other.
 */
#pragma once
// Puts the equalizer and the sample rate back to a fresh start between tests.

#include <gtest/gtest.h>

#include <cstring>

#include "eq/eq_bands.h"
#include "eq/eq_presets.h"
#include "eq/eq_state.h"

inline void resetEqualizer() {
    for (EqBand& band : equalizer.eqBands) {
        band.redesign = 0;
        band.gain = 0;
        band.centre = 0;
        band.q10 = 0;
        band.qPosition = 0;
        band.sequence = 0;
    }
    std::memset(equalizer.eqFilters, 0, sizeof equalizer.eqFilters);
    std::memset(equalizer.designedGain, 0, sizeof equalizer.designedGain);
    equalizer.eqBusy = 0;
    equalizer.eqTime = 0;
    equalizer.timingOverhead = 0;
    equalizer.eqPreset = 0;
    eqDefaultControls();
    // At rate 0 eqProcess designs and filters nothing, so a test that filters must set a rate
    // first.
    equalizer.sampleRate = 0;
    equalizer.timing = false;
}

class EqTest : public ::testing::Test {
protected:
    void SetUp() override { resetEqualizer(); }
    void TearDown() override { resetEqualizer(); }
};
