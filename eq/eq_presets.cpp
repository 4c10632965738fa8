/*
 * Holds the built-in control tables and copies them into the shared equalizer state. Positions
 * count from 1, so eqSettingFromPositions looks up entry position - 1 in the centre and Q tables.
 * Nothing here raises a redesign flag; the filters change once a setting derived from the
 * positions goes through eqSetBand.
 */
#include "eq/eq_presets.h"

#include <algorithm>
#include <cstring>

const uint32_t eqDefaultCentreTable[EQ_BAND_COUNT][EQ_FREQUENCY_POSITIONS] = {
    {30, 50, 60, 70, 80, 90, 100, 110, 120},
    {100, 125, 150, 200, 250, 300, 350, 400, 450},
    {220, 440, 660, 880, 1100, 1320, 1540, 1760, 1980},
    {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500},
    {2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000},
};

const uint8_t eqDefaultQ10Table[EQ_Q_POSITIONS] = {5, 10, 14, 17, 20};

namespace {

// Every preset starts as a low shelf at 100 Hz, peaks at 250, 1100 and 2500 Hz and a high
// shelf at 10 kHz, all at 0 dB; presets 1 and 5 ship with a little shaping.
constexpr uint8_t defaultQ[EQ_BAND_COUNT] = {1, 2, 3, 3, 5};
constexpr uint8_t defaultFrequency[EQ_BAND_COUNT] = {7, 5, 5, 5, 5};
constexpr uint8_t flatGain[EQ_BAND_COUNT] = {13, 13, 13, 13, 13};
// The gain in dB is 13 - position: 7 gives +6 dB in band 0, 18 gives -5 dB in band 1.
constexpr uint8_t preset1Gain[EQ_BAND_COUNT] = {7, 18, 13, 13, 13};
constexpr uint8_t preset5Gain[EQ_BAND_COUNT] = {13, 13, 13, 17, 13};

}  // namespace

void eqDefaultPresetPositions(int preset) {
    uint8_t* positions = equalizer.eqPresetPositions[preset];
    const uint8_t* gain = preset == 1 ? preset1Gain : preset == 5 ? preset5Gain : flatGain;
    // Cleared first, so any byte the three copies do not cover is 0.
    std::memset(positions, 0, EQ_POSITION_BYTES);
    std::copy_n(defaultQ, EQ_BAND_COUNT, positions + EQ_Q_OFFSET);
    std::copy_n(defaultFrequency, EQ_BAND_COUNT, positions + EQ_FREQUENCY_OFFSET);
    std::copy_n(gain, EQ_BAND_COUNT, positions + EQ_GAIN_OFFSET);
}

void eqDefaultControls() {
    for (int preset = 0; preset < EQ_PRESET_COUNT; ++preset) eqDefaultPresetPositions(preset);
    std::memset(equalizer.eqQ10Table, 0, sizeof equalizer.eqQ10Table);
    std::copy_n(eqDefaultQ10Table, EQ_Q_POSITIONS, equalizer.eqQ10Table);
    std::memcpy(equalizer.eqCentreTable, eqDefaultCentreTable, sizeof eqDefaultCentreTable);
}
