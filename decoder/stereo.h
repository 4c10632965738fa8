#pragma once
// Joint stereo of one granule: the bounds of short-block spectra, the mid/side bias folded into
// requantization, and the mid/side and intensity operations on the requantized lines.

#include <cstdint>

// Where a short-block channel can hold signal.
struct ShortBounds {
    uint32_t first;  // first short band: 3 for mixed blocks, else 0
    uint32_t nlong;  // long bands before it: 8 (MPEG-1 mixed), 6 (LSF mixed) or 0
    uint32_t bound[3];  // per window: one more than the highest band with a non-zero line (>= first)
    uint32_t lineBound;  // one more than the highest non-zero line of any window, in window lines
};

// What the marking steps pass on to the stereo operations.
struct StereoPlan {
    bool ms, is;  // mid/side, intensity
    uint32_t id;  // 1 MPEG-1, 0 LSF
    uint32_t isBand;  // long part: first band that intensity may treat
    uint32_t isStart[3];  // short part, per window
    uint32_t intensityScale;  // LSF: bit 0 of the right channel's scalefac_compress
};

// Scans one short-block channel's Huffman integers (stream order) for its bounds.
void scanShortBands(const int32_t* lines, ShortBounds* sb, const uint16_t* shortStart, uint32_t count);

// Long part: finds isBand and sets the bias (0 or 2 per scale-factor index) of both channels.
void markStereoLong(StereoPlan* plan, uint8_t bias[2][40], const uint32_t counts[2], const int8_t* rightSf,
                    const uint16_t* longStart, bool mixed);

// Short part: finds isStart and sets the bias; bounds are those of channel 0 and 1 as scanned.
void markStereoShort(StereoPlan* plan, uint8_t bias[2][40], const ShortBounds& left, const ShortBounds& right,
                     const int8_t* rightSf);

// Sum and difference below isBand and intensity from isBand while bands start below endLine.
// Returns 0, or -2 for an MPEG-1 intensity position above 7.
int stereoLong(int32_t* left, int32_t* right, const StereoPlan& plan, const int8_t* rightSf,
               const uint16_t* longStart, uint32_t endLine);

// The same per window on the short bands (bounds already equal in both channels).
int stereoShort(int32_t* left, int32_t* right, const StereoPlan& plan, const int8_t* rightSf,
                const uint16_t* shortStart, const ShortBounds& bounds);
