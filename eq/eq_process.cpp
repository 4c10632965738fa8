/*
 * Runs the equalizer over one PCM buffer in place, on the audio thread. Each call first lets
 * eqDesign rebuild bands flagged as changed, then collects the bands with a usable designed gain
 * and hands their filters to eqRunChain in band order. A call without samples stops before
 * filtering and serves as the reset that eqStartTrack uses. The eqBusy flag covers only the design
 * and selection steps, not the filtering.
 */
#include "eq/eq_process.h"

#include <algorithm>

#include "eq/eq_chain.h"
#include "eq/eq_design.h"
#include "platform/kernel/time.h"

namespace {

int64_t counterNow() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

bool anyRedesignPending() {
    for (const EqBand& band : equalizer.eqBands) {
        // Acquire pairs with the release store of the flag, so what the writer stored before it is
        // visible here.
        if (band.redesign.load(std::memory_order_acquire) != 0) return true;
    }
    return false;
}

void clearAllState() {
    for (EqFilter& filter : equalizer.eqFilters) {
        filter.state[0] = EqChannelState{};
        filter.state[1] = EqChannelState{};
    }
}

// The bands whose coefficients were designed for a non-zero gain within range, in order.
int activeBands(int* bands) {
    int count = 0;
    for (int band = 0; band < EQ_BAND_COUNT; ++band) {
        int32_t gain = equalizer.designedGain[band];
        // Designed gains 0, 3, 0, -2, 0 give bands 1 and 3 and a count of 2.
        if (gain != 0 && gain >= -EQ_MAX_GAIN_DB && gain <= EQ_MAX_GAIN_DB) bands[count++] = band;
    }
    return count;
}

void storeElapsed(int64_t start) {
    int64_t elapsed = counterNow() - start;
    if (elapsed > equalizer.timingOverhead) {
        equalizer.eqTime.store(static_cast<uint32_t>(elapsed - equalizer.timingOverhead), std::memory_order_relaxed);
    } else {
        equalizer.eqTime.store(0, std::memory_order_relaxed);
        // A run no longer than the overhead shows the overhead was measured too high, so it drops
        // to that run's time: 5 becomes 3 after a run of 3 ticks. It stays at least 1 because 0
        // means not yet measured.
        equalizer.timingOverhead = std::max<int64_t>(elapsed, 1);
    }
}

}  // namespace

uint32_t eqProcess(int16_t* buffer, uint32_t frames, uint32_t channels) {
    if (equalizer.sampleRate == 0) return 0;

    const bool timing = equalizer.timing;
    int64_t start = 0;
    if (timing) {
        start = counterNow();
        if (equalizer.timingOverhead == 0) equalizer.timingOverhead = std::max<int64_t>(counterNow() - start, 1);
    }

    equalizer.eqBusy.store(1, std::memory_order_release);
    uint32_t status = 0;
    bool designed = false;
    if (anyRedesignPending()) {
        status = eqDesign();
        designed = true;
    }
    if (buffer == nullptr || frames == 0 || channels == 0) {
        if (!designed) clearAllState();
        equalizer.eqBusy.store(0, std::memory_order_release);
        return status;
    }
    int bands[EQ_BAND_COUNT];
    const int active = activeBands(bands);
    equalizer.eqBusy.store(0, std::memory_order_release);

    // The filter keeps state for two channels; a wider buffer is passed on untouched.
    if (active == 0 || channels > 2) {
        // Nothing is filtered, so an earlier run's time must not linger.
        equalizer.eqTime.store(0, std::memory_order_relaxed);
        return status;
    }

    EqFilter* chain[EQ_BAND_COUNT];
    for (int k = 0; k < active; ++k) chain[k] = &equalizer.eqFilters[bands[k]];
    eqRunChain(chain, active, buffer, frames, channels);

    if (timing) storeElapsed(start);
    return status;
}

uint32_t eqStartTrack(uint32_t sampleRate, bool timing) {
    // The bands were designed for the last track's rate: a track at another rate has every band
    // designed again, so that each keeps its frequency.
    if (equalizer.sampleRate != 0 && sampleRate != equalizer.sampleRate) {
        // Going from 44100 to 48000 Hz, old coefficients would shift a 1000 Hz centre to about
        // 1088 Hz.
        for (EqBand& band : equalizer.eqBands) band.redesign.store(1, std::memory_order_release);
    }
    // Must precede the eqProcess call, which returns at once while the rate is 0.
    equalizer.sampleRate = sampleRate;
    equalizer.timing = timing;
    return eqProcess(nullptr, 0, 0);
}
