#pragma once
// The built-in preset controls: the tables of selectable centre frequencies and Q values and
// the default positions of every preset.

#include <cstdint>

#include "eq/eq_state.h"

extern const uint32_t eqDefaultCentreTable[EQ_BAND_COUNT][EQ_FREQUENCY_POSITIONS];
extern const uint8_t eqDefaultQ10Table[EQ_Q_POSITIONS];

// Writes the built-in positions of `preset` into equalizer.eqPresetPositions.
void eqDefaultPresetPositions(int preset);

// Puts every preset's positions, the Q table and the centre table to their built-in values.
void eqDefaultControls();
