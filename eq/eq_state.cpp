/*
 * Holds the shared equalizer record, zeroed so every band starts bypassed.
 */
#include "eq/eq_state.h"

EqualizerState equalizer{};
