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
    player.sampleRate = 44100;
    const EqCoefficients designA = eqDesignBand(3, settingA, 44100);
    const EqCoefficients designB = eqDesignBand(3, settingB, 44100);
    std::atomic<bool> stop{false};
    eqSetBand(3, settingA);

    std::thread panel([&] {
        for (int i = 0; i < 20000; ++i) eqSetBand(3, (i & 1) ? settingB : settingA);
        stop = true;
    });

    std::vector<int16_t> pcm(64 * 2, 1000);
    int snapshots = 0, designs = 0, mixed = 0;
    while (!stop) {
        EqBandSetting seen;
        if (eqTryReadBand(3, &seen)) {
            ++snapshots;
            if (!same(seen, settingA) && !same(seen, settingB)) ++mixed;
        }
        eqProcess(pcm.data(), 64, 2);
        const EqCoefficients& c = equalizer.eqFilters[3].c;
        ++designs;
        if (!same(c, designA) && !same(c, designB)) ++mixed;
    }
    panel.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(snapshots, 0);
    EXPECT_GT(designs, 0);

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
