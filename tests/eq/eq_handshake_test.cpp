#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "eq/eq_design.h"
#include "eq/eq_process.h"
#include "eq_fixture.h"
#include "platform/kernel/time.h"

namespace {

const EqBandSetting settingA{9, 1000, 10, 2};
const EqBandSetting settingB{-6, 3000, 20, 4};

bool same(const EqBandSetting& x, const EqBandSetting& y) {
    return x.gain == y.gain && x.centre == y.centre && x.q10 == y.q10 && x.qPosition == y.qPosition;
}

bool same(const EqCoefficients& x, const EqCoefficients& y) {
    return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
}

// The panel keeps rewriting a band while the audio thread filters: every design the audio
// thread makes must be that of one complete setting, never of a mix.
TEST_F(EqTest, AudioThreadNeverDesignsFromAHalfWrittenBand) {
    equalizer.sampleRate = 44100;
    const EqCoefficients designA = eqDesignBand(3, settingA, 44100);
    const EqCoefficients designB = eqDesignBand(3, settingB, 44100);
    std::atomic<bool> stop{false};
    eqSetBand(3, settingA);
    eqProcess(nullptr, 0, 0);  // designed once before the panel starts moving it

    // The panel writes for as long as the audio thread keeps reading, filtering and
    // redesigning; the audio thread goes on until the panel has written many times.
    constexpr int writes = 2000000;
    std::atomic<int> written{0};
    std::thread panel([&] {
        for (int i = 0; !stop; ++i) {
            eqSetBand(3, (i & 1) ? settingB : settingA);
            written.fetch_add(1, std::memory_order_relaxed);
        }
        eqSetBand(3, settingB);
    });

    std::vector<int16_t> pcm(64 * 2, 1000);
    int mixed = 0;
    while (written.load(std::memory_order_relaxed) < writes) {
        for (int read = 0; read < 100; ++read) {
            EqBandSetting seen;
            if (eqTryReadBand(3, &seen) && !same(seen, settingA) && !same(seen, settingB)) ++mixed;
        }
        eqProcess(pcm.data(), 64, 2);
        const EqCoefficients& c = equalizer.eqFilters[3].c;
        if (!same(c, designA) && !same(c, designB)) ++mixed;
    }
    stop = true;
    panel.join();
    EXPECT_EQ(mixed, 0);

    // After the last write the band is designed once more from its final setting.
    eqProcess(pcm.data(), 64, 2);
    EXPECT_TRUE(same(equalizer.eqFilters[3].c, designB));
    EXPECT_TRUE(same(eqReadBand(3), settingB));
}

TEST_F(EqTest, PanelStopsWaitingForAStuckBusyFlag) {
    platform::setTimeScale(50);
    equalizer.eqBusy = 1;
    eqWaitIdle();
    EXPECT_EQ(equalizer.eqBusy, 0u);
    platform::setTimeScale(1);
}

TEST_F(EqTest, PanelWaitsUntilTheAudioThreadLowersTheFlag) {
    equalizer.eqBusy = 1;
    std::atomic<bool> lowered{false};
    std::thread audio([&] {
        Sleep(20);
        lowered = true;
        equalizer.eqBusy = 0;
    });
    eqWaitIdle();
    EXPECT_TRUE(lowered);
    audio.join();
}

}  // namespace
