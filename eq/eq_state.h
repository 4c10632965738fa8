#pragma once
// The equalizer's share of the process state: five bands as the settings panel sets them,
// their designed filters, the busy handshake with the panel and the preset controls that
// the settings store keeps.
//
// Band settings are written on the user-interface thread and read on the audio thread.
// A writer publishes a whole band at once through eqSetBand (eq_bands.h): the band's
// sequence word is odd while its fields change, so the audio thread can tell a complete
// setting from a half-written one and never designs from a mix of old and new fields.
// Coefficients and filter state (eqFilters) are written on the audio thread only.

#include <atomic>
#include <cstdint>

inline constexpr int EQ_BAND_COUNT = 5;
inline constexpr int EQ_PRESET_COUNT = 7;
inline constexpr int EQ_POSITION_BYTES = 16;  // per preset: 5 Q, 5 frequency, 5 gain positions, 1 spare
inline constexpr int EQ_Q_POSITIONS = 5;
inline constexpr int EQ_FREQUENCY_POSITIONS = 9;
inline constexpr int EQ_GAIN_POSITIONS = 25;
inline constexpr int EQ_MAX_GAIN_DB = 12;

// Offsets of the three groups of positions inside one preset's 16 bytes.
inline constexpr int EQ_Q_OFFSET = 0;
inline constexpr int EQ_FREQUENCY_OFFSET = 5;
inline constexpr int EQ_GAIN_OFFSET = 10;

struct EqBand {
    std::atomic<uint32_t> redesign;  // 1 = settings changed; set by the writer, cleared by eqDesign
    std::atomic<int32_t> gain;       // dB, -12..12; 0 bypasses the band
    std::atomic<uint32_t> centre;    // centre or corner frequency, Hz
    std::atomic<uint32_t> q10;       // Q x 10
    std::atomic<uint32_t> qPosition; // the preset's Q position (1..5): decides the shelf bands
    std::atomic<uint32_t> sequence;  // odd while a writer is changing the fields above
};

struct EqCoefficients {
    int32_t b0, b1, b2, a1, a2;  // Q23, already divided by a0
};

struct EqChannelState {
    int32_t x1, x2;  // last two inputs of the stage
    int32_t y1, y2;  // last two accumulators / 2^11: the output with 12 extra fraction bits
};

struct EqFilter {
    EqCoefficients c;
    EqChannelState state[2];  // channel 0, channel 1
};
static_assert(sizeof(EqFilter) == 13 * 4, "a filter is 13 words");

struct EqualizerState {
    EqBand eqBands[EQ_BAND_COUNT];  // band 0 lowest
    EqFilter eqFilters[EQ_BAND_COUNT];
    std::atomic<uint32_t> eqBusy;   // 1 while eqProcess examines or redesigns the bands
    std::atomic<uint32_t> eqTime;   // last measured run time in counter ticks (timing option)
    int64_t timingOverhead;         // cost of one pair of counter reads, measured once (>= 1)
    int32_t designedGain[EQ_BAND_COUNT];     // the gain each band's coefficients were designed for

    // The track being filtered, as eqStartTrack took it (audio thread).
    uint32_t sampleRate;  // Hz, what the bands are designed for; 0 = no track yet: eqProcess does nothing
    bool timing;          // store each run's time in eqTime

    // Preset controls, kept by the settings store.
    uint32_t eqPreset;  // 0..6
    uint8_t eqPresetPositions[EQ_PRESET_COUNT][EQ_POSITION_BYTES];
    uint8_t eqQ10Table[8];  // five used
    uint32_t eqCentreTable[EQ_BAND_COUNT][EQ_FREQUENCY_POSITIONS];
};

extern EqualizerState equalizer;
