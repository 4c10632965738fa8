#include "eq/eq_bands.h"

#include <atomic>
#include <thread>

#include "platform/kernel/time.h"

// Each band is a small sequence lock: the writer makes the sequence odd, changes the fields
// and makes it even again; a reader that saw the same even value before and after its reads
// holds a complete setting. The fields are stored with release and loaded with acquire: a
// reader that sees any new field also sees the odd sequence that came before it.

void eqSetBand(int band, const EqBandSetting& setting) {
    EqBand& b = equalizer.eqBands[band];
    uint32_t sequence = b.sequence.load(std::memory_order_relaxed);
    for (;;) {
        if ((sequence & 1) == 0 &&
            b.sequence.compare_exchange_weak(sequence, sequence + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
            break;
        }
        if (sequence & 1) {
            std::this_thread::yield();
            sequence = b.sequence.load(std::memory_order_relaxed);
        }
    }
    b.gain.store(setting.gain, std::memory_order_release);
    b.centre.store(setting.centre, std::memory_order_release);
    b.q10.store(setting.q10, std::memory_order_release);
    b.qPosition.store(setting.qPosition, std::memory_order_release);
    b.sequence.store(sequence + 2, std::memory_order_release);
    b.redesign.store(1, std::memory_order_release);
}

bool eqTryReadBand(int band, EqBandSetting* setting) {
    const EqBand& b = equalizer.eqBands[band];
    uint32_t before = b.sequence.load(std::memory_order_acquire);
    if (before & 1) return false;
    setting->gain = b.gain.load(std::memory_order_acquire);
    setting->centre = b.centre.load(std::memory_order_acquire);
    setting->q10 = b.q10.load(std::memory_order_acquire);
    setting->qPosition = b.qPosition.load(std::memory_order_acquire);
    return b.sequence.load(std::memory_order_relaxed) == before;
}

EqBandSetting eqReadBand(int band) {
    EqBandSetting setting{};
    while (!eqTryReadBand(band, &setting)) std::this_thread::yield();
    return setting;
}

void eqWaitIdle() {
    constexpr int maxSteps = 101;
    for (int step = 0; equalizer.eqBusy.load(std::memory_order_acquire) != 0; ++step) {
        if (step == maxSteps) {
            equalizer.eqBusy.store(0, std::memory_order_release);
            break;
        }
        Sleep(1);
    }
}

namespace {

uint8_t positionOr(uint8_t position, int highest, uint8_t middle) {
    return position >= 1 && position <= highest ? position : middle;
}

}  // namespace

EqBandSetting eqSettingFromPositions(int preset, int band) {
    if (preset < 0 || preset >= EQ_PRESET_COUNT) preset = 0;
    const uint8_t* positions = equalizer.eqPresetPositions[preset];
    uint8_t q = positionOr(positions[EQ_Q_OFFSET + band], EQ_Q_POSITIONS, 3);
    uint8_t frequency = positionOr(positions[EQ_FREQUENCY_OFFSET + band], EQ_FREQUENCY_POSITIONS, 5);
    uint8_t gain = positionOr(positions[EQ_GAIN_OFFSET + band], EQ_GAIN_POSITIONS, 13);
    EqBandSetting setting;
    setting.gain = 13 - gain;
    setting.centre = equalizer.eqCentreTable[band][frequency - 1];
    setting.q10 = equalizer.eqQ10Table[q - 1];
    setting.qPosition = q;
    return setting;
}
