/*
 * Checks that a sound that was played turns up in a recording, frame for frame. hear() finds the
 * first loud stretch of the expected samples by correlation, settles which of the given volumes it
 * was heard at, steps back over the quiet start, then walks both vectors forward together, opening
 * a new piece where the volume changes or silence came in. It stops with a problem at the first
 * frame it can't account for. whereStartHeard() uses the same window comparison without the
 * correlation.
 */
#include "tests/real/heard_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvix::testing {
namespace {

constexpr double tolerance = 2.0;  // units: the device's volume rounds, the server passes samples on
constexpr size_t window = 256;     // frames that must match before the following takes a new course
constexpr size_t probe = 2048;     // frames of the first sound correlated to find where it was heard
constexpr size_t reach = 4096;     // ... on either side of the recording's first sound
constexpr int loud = 64;

// Keeps references, so both vectors must outlive it. difference(), frameMatches() and quiet()
// don't check their frame numbers; callers must stay within both vectors.
struct Follow {
    const std::vector<int16_t>& recording;
    const std::vector<int16_t>& expected;
    size_t channels;
    size_t recordedFrames() const { return recording.size() / channels; }
    size_t expectedFrames() const { return expected.size() / channels; }

    double difference(size_t r, size_t p, size_t c, double gain) const {
        return recording[r * channels + c] - expected[p * channels + c] * gain;
    }
    bool frameMatches(size_t r, size_t p, double gain) const {
        for (size_t c = 0; c < channels; ++c) {
            if (std::fabs(difference(r, p, c, gain)) > tolerance) return false;
        }
        return true;
    }
    bool windowMatches(size_t r, size_t p, double gain) const {
        // Near the end of the expected sound the window shrinks: with 100 frames left, only 100
        // are compared. p must not exceed expectedFrames(), or the unsigned subtraction wraps.
        size_t n = std::min(window, expectedFrames() - p);
        if (r + n > recordedFrames()) return false;
        for (size_t k = 0; k < n; ++k) {
            if (!frameMatches(r + k, p + k, gain)) return false;
        }
        return true;
    }
    bool quiet(size_t r) const {
        for (size_t c = 0; c < channels; ++c) {
            if (std::abs(recording[r * channels + c]) > tolerance) return false;
        }
        return true;
    }
    size_t firstLoud(const std::vector<int16_t>& samples, int level, size_t fromFrame = 0) const {
        for (size_t i = fromFrame * channels; i < samples.size(); ++i) {
            if (std::abs(samples[i]) >= level) return i / channels;
        }
        return samples.size() / channels;
    }
    // The recording's frame that best correlates with expected frames [from, from + probe).
    size_t bestOffset(size_t from, size_t near) const {
        // The lower end is clamped against unsigned wrap, the upper so that a whole probe fits
        // after it: near = 1000 in a long recording gives offsets 0 to 5096.
        size_t lo = near > reach ? near - reach : 0;
        size_t hi = std::min(near + reach, recordedFrames() > probe ? recordedFrames() - probe : 0);
        size_t best = lo;
        double bestScore = -1e300;
        for (size_t o = lo; o <= hi; ++o) {
            double dot = 0, energy = 1e-9;
            for (size_t k = 0; k < probe * channels; ++k) {
                double x = recording[o * channels + k];
                dot += x * expected[from * channels + k];
                energy += x * x;
            }
            // Dividing by the recording's energy keeps a louder stretch from winning by loudness
            // alone. The expected energy is the same at every offset and can be left out; the 1e-9
            // avoids a division by zero in silence.
            double score = dot / std::sqrt(energy);
            if (score > bestScore) {
                bestScore = score;
                best = o;
            }
        }
        return best;
    }
    double estimatedGain(size_t r, size_t p) const {
        double dot = 0, energy = 1e-9;
        for (size_t k = 0; k < probe * channels; ++k) {
            dot += static_cast<double>(recording[r * channels + k]) * expected[p * channels + k];
            energy += static_cast<double>(expected[p * channels + k]) * expected[p * channels + k];
        }
        // The least-squares factor: where each recorded sample is half the expected one, say 50
        // for 100, it comes to 5000 / 10000 = 0.5.
        return dot / energy;
    }
};

std::string at(size_t p, size_t r) {
    return "expected frame " + std::to_string(p) + " (recording frame " + std::to_string(r) + ")";
}

}  // namespace

size_t Hearing::silences() const {
    size_t count = 0;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const HeardPiece& before = pieces[i - 1];
        // A piece of frames 100 to 300 recorded at 1000 ends at 1200. If the next was recorded at
        // 1700, a silence lies between; at 1200 it is only a volume change.
        if (pieces[i].recordedAt != before.recordedAt + (before.to - before.from)) ++count;
    }
    return count;
}

std::vector<double> Hearing::gains() const {
    std::vector<double> g;
    for (const HeardPiece& piece : pieces) g.push_back(piece.gain);
    return g;
}

size_t whereStartHeard(const std::vector<int16_t>& recording, size_t fromFrame, const std::vector<int16_t>& expected,
                       unsigned channels, double gain) {
    Follow f{recording, expected, channels};
    const size_t first = f.firstLoud(expected, loud);
    if (first >= f.expectedFrames()) return notHeard;
    // Needs a full window after r, so a start that is just coming in is reported by a later call,
    // once 256 frames of it are recorded.
    for (size_t r = fromFrame; r + window <= f.recordedFrames(); ++r) {
        if (f.windowMatches(r, first, gain)) return r;
    }
    return notHeard;
}

void expectHeardWhole(const Hearing& heard) {
    EXPECT_EQ(heard.problem, "");
    EXPECT_EQ(heard.heardFrames(), heard.frames);
    EXPECT_LT(heard.residualRms, 2.0);
    std::printf("heard %zu of %zu frames in %zu pieces, residual RMS %.3f\n", heard.heardFrames(), heard.frames,
                heard.pieces.size(), heard.residualRms);
}

// The high half is masked off: 0xFFFF gives 1.0, 0x8000 about 0.5.
double volumeGain(uint32_t volumeWord) { return (volumeWord & 0xFFFF) / 65535.0; }

Hearing hear(const std::vector<int16_t>& recording, const std::vector<int16_t>& expected, unsigned channels,
             const std::vector<double>& gains) {
    Follow f{recording, expected, channels};
    Hearing h;
    h.frames = f.expectedFrames();
    size_t firstExpected = f.firstLoud(expected, loud);
    if (firstExpected + probe > h.frames) {
        h.problem = "the expected sound is too short or silent to be found";
        return h;
    }
    // Where the first sound was heard, and how loud: the best correlation near the recording's
    // first sound, unless a neighbour matches sample for sample where it does not (a sound that
    // repeats itself correlates alike at several places). A sound before it that is not the
    // expected one (a beep of the user interface) is passed over.
    double quietest = *std::min_element(gains.begin(), gains.end());
    // Half of what the loud threshold becomes at the lowest volume, which leaves a margin: at 0.5
    // it is 64 * 0.5 / 2 = 16. gains must not be empty.
    const int heardLevel = static_cast<int>(loud * quietest / 2);
    size_t found = 0;
    double gain = gains.front(), estimate = 0;
    bool exact = false;
    for (size_t from = 0; !exact;) {
        size_t firstRecorded = f.firstLoud(recording, heardLevel, from);
        if (firstRecorded + probe > f.recordedFrames()) {
            h.problem = estimate == 0 ? "the recording holds no sound"
                                      : "the first sound was heard at a volume of " + std::to_string(estimate) +
                                            " or changed, not at any of the device's volumes";
            return h;
        }
        found = f.bestOffset(firstExpected, firstRecorded);
        estimate = f.estimatedGain(found, firstExpected);
        for (double g : gains) {
            if (std::fabs(g - estimate) < std::fabs(gain - estimate)) gain = g;
        }
        exact = f.windowMatches(found, firstExpected, gain);
        size_t lo = firstRecorded > reach ? firstRecorded - reach : 0;
        for (size_t o = lo; o < firstRecorded + reach && !exact; ++o) {
            for (double g : gains) {
                if (f.windowMatches(o, firstExpected, g)) {
                    found = o;
                    gain = g;
                    exact = true;
                    break;
                }
            }
        }
        // Offsets up to firstRecorded + 4095 have been tried, so the next pass starts right after
        // them: a beep at frame 1000 moves the search on to 5096. This step also makes the loop
        // end.
        from = firstRecorded + reach;
    }
    // Back from there for as long as the recording matches: the server records a sink from the
    // moment it plays, so the silence a stream starts with may be cut short, but never its sound.
    size_t r = found, p = firstExpected;
    while (p > 0 && r > 0 && f.frameMatches(r - 1, p - 1, gain)) {
        --r;
        --p;
    }
    for (size_t i = 0; i < p * f.channels; ++i) {
        if (std::abs(expected[i]) >= loud) {
            h.problem = "the recording began after the sound had started";
            return h;
        }
    }
    double squares = 0;
    size_t counted = 0;
    h.pieces.push_back({p, p, r, gain});
    // Reads p and r by reference, so r must already stand past the silence when this is called. It
    // also switches the gain that later frames are compared with.
    auto startPiece = [&](double g) {
        gain = g;
        h.pieces.push_back({p, p, r, g});
    };
    while (p < h.frames) {
        if (r >= f.recordedFrames()) {
            h.problem = "the recording ends before " + at(p, r);
            break;
        }
        // One matching frame is enough to go on, but a new piece takes a full window. After a
        // small volume change quiet frames can still match the old gain (a 10 heard as 9 is only 1
        // off), so the new piece may begin later than the change.
        if (f.frameMatches(r, p, gain)) {
            for (size_t c = 0; c < f.channels; ++c) squares += std::pow(f.difference(r, p, c, gain), 2);
            counted += f.channels;
            ++r;
            ++p;
            h.pieces.back().to = p;
            continue;
        }
        bool moved = false;
        for (double g : gains) {  // the volume changed here
            // The current gain has just failed at this frame. A matching window includes frame p
            // itself, so the next turn of the loop advances and can't spin here.
            if (g != gain && f.windowMatches(r, p, g)) {
                startPiece(g);
                moved = true;
                break;
            }
        }
        // Silence came in here: the sound goes on, from this very sample, after it.
        for (size_t skip = 1; !moved && r + skip < f.recordedFrames() && f.quiet(r + skip - 1); ++skip) {
            // Each skipped frame has been checked as quiet, so a foreign sound is not jumped over.
            // All gains are tried, since the volume may have changed during the silence.
            for (double g : gains) {
                if (f.windowMatches(r + skip, p, g)) {
                    r += skip;
                    startPiece(g);
                    moved = true;
                    break;
                }
            }
        }
        if (moved) continue;
        // Only shapes the message: looks for the recorded frame up to 255 expected frames further
        // on. The following stops either way.
        size_t lost = 1;
        while (lost < window && p + lost < h.frames && !f.windowMatches(r, p + lost, gain)) ++lost;
        if (p + lost < h.frames && lost < window) {
            h.problem = std::to_string(lost) + " frames lost from " + at(p, r);
        } else {
            h.problem = at(p, r) + " not heard: recorded " + std::to_string(recording[r * f.channels]) +
                        ", expected " + std::to_string(expected[p * f.channels] * gain);
        }
        break;
    }
    h.residualRms = counted ? std::sqrt(squares / counted) : 0;
    return h;
}

}  // namespace orvix::testing
