#pragma once
// What a recording of the sound device says about a piece of PCM that was played: found by
// cross-correlation, then followed sample by sample. Between the pieces heard, only silence
// (a pause, a device that ran dry) or a change of volume may come; anything else (a sample
// lost, one heard twice, a different sound) ends the following with a problem.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::testing {

struct HeardPiece {
    size_t from = 0;       // the piece is expected frames [from, to)
    size_t to = 0;
    size_t recordedAt = 0;  // the recording's frame where `from` was heard
    double gain = 0;
};

struct Hearing {
    std::vector<HeardPiece> pieces;  // in order; the next piece starts where the last ended
    size_t frames = 0;               // expected frames, all of which were heard when problem is empty
    double residualRms = 0;          // recorded minus expected times gain, over every sample heard
    std::string problem;             // where the following stopped, and why

    // How far the following got (the silence a stream starts with counts as heard).
    size_t heardFrames() const { return pieces.empty() ? 0 : pieces.back().to; }
    size_t silences() const;  // silences inserted between pieces
    std::vector<double> gains() const;  // the gain of each piece
};

// Follows `expected` (interleaved `channels`) through `recording`, heard at one of `gains`
// (the device volume's possible factors). A sample matches within two units.
Hearing hear(const std::vector<int16_t>& recording, const std::vector<int16_t>& expected, unsigned channels,
             const std::vector<double>& gains);

// Where `recording`, from frame `fromFrame` on, first holds the place where `expected` starts
// to sound (its first loud stretch, sample for sample at `gain`): that recorded frame, or
// notHeard. Cheap enough to poll while a track plays; hear() then follows the whole of it.
inline constexpr size_t notHeard = SIZE_MAX;
size_t whereStartHeard(const std::vector<int16_t>& recording, size_t fromFrame, const std::vector<int16_t>& expected,
                       unsigned channels, double gain);

// Expects every expected frame heard, in order, with a residual RMS under 2; prints how it went.
void expectHeardWhole(const Hearing& heard);

// The factor the device volume word's low half stands for.
double volumeGain(uint32_t volumeWord);

}  // namespace orvix::testing
