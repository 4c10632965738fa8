#pragma once
// Reading and writing band settings across the two threads, and the settings that follow
// from a preset's positions.

#include <cstdint>

#include "eq/eq_state.h"

struct EqBandSetting {
    int32_t gain;        // dB
    uint32_t centre;     // Hz
    uint32_t q10;        // Q x 10
    uint32_t qPosition;  // 1..5
};

// Publishes a whole band setting and raises the band's redesign flag. Any thread may write;
// concurrent writers of the same band take turns.
void eqSetBand(int band, const EqBandSetting& setting);

// Takes a consistent copy of a band's setting. False when a writer is busy with the band
// right now (the copy is then not usable); never waits.
bool eqTryReadBand(int band, EqBandSetting* setting);

// A band's setting as it stands, waiting out a writer that is busy with it.
EqBandSetting eqReadBand(int band);

// The panel's side of the busy handshake: waits in steps of 1 ms while eqBusy is set and,
// after 101 steps, clears it and goes on.
void eqWaitIdle();

// The setting that a preset's positions give a band: gain = 13 - gain position,
// centre = eqCentreTable[band][frequency position - 1], q10 = eqQ10Table[Q position - 1].
// Positions outside their range are taken as the middle ones (3, 5, 13).
EqBandSetting eqSettingFromPositions(int preset, int band);
