#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/host/headless/headless.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/readout_values.h"
#include "ui/panel/readouts.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

std::u16string elapsed(uint64_t ms, uint32_t listCount) {
    WCHAR text[READOUT_CHARS];
    elapsedText(ms, listCount, text);
    return text;
}

TEST(Readouts, ElapsedTimeText) {
    struct Case {
        uint64_t ms;
        uint32_t listCount;
        const char16_t* shown;
    } cases[] = {
        {(100 * 60 + 5) * 1000, 3, u"0:05"},  // minutes above 99 wrap
        {(99 * 60 + 59) * 1000, 3, u"99:59"},
        {15999, 0, u"0:15"},  // an empty list still counts the first 15 seconds
        {16000, 0, u"--:--"},
        {16000, 1, u"0:16"},
        {0, 0, u"0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(elapsed(c.ms, c.listCount), c.shown) << c.ms;
}

TEST(Readouts, FrameDurationsAndTheTimeOfFrameThousand) {
    struct Case {
        uint32_t rate, duration;
    } cases[] = {{16000, 3599}, {32000, 3599}, {22050, 2612}, {44100, 2612},
                 {24000, 2399}, {48000, 2399}, {11025, 0},    {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(frameDuration(c.rate), c.duration) << c.rate;
    EXPECT_EQ(framesToMilliseconds(frameDuration(44100), 1000), 26120u);
    EXPECT_EQ(elapsed(framesToMilliseconds(frameDuration(44100), 1000), 1), u"0:26");
    // Long files do not overflow: 50 hours of 48 kHz frames.
    EXPECT_EQ(framesToMilliseconds(2399, 7500000), 179925000u);
}

TEST(Readouts, VariableBitRateEstimates) {
    EXPECT_EQ(averageBitrate(100 * 100, 100, true), 140u);   // early MPEG-1: 100 is not plausible yet
    EXPECT_EQ(averageBitrate(130 * 100, 100, true), 130u);
    EXPECT_EQ(averageBitrate(400 * 200, 200, true), 320u);
    EXPECT_EQ(averageBitrate(40 * 100, 100, false), 64u);    // early MPEG-2: at least 64
    EXPECT_EQ(averageBitrate(200 * 200, 200, false), 160u);
    EXPECT_EQ(averageFrameLength(1000000, 2000, 0, 44100, true), 500u);  // from the tag
    EXPECT_EQ(averageFrameLength(1000000, 0, 128, 44100, true), 417u);   // 128 kbps at 44.1 kHz
    EXPECT_EQ(averageFrameLength(1000000, 0, 64, 22050, false), 208u);   // a 576-sample frame
    EXPECT_EQ(averageFrameLength(1000000, 0, 128, 0, true), 417u);       // unknown rate: 44.1 kHz
}

RECT boxOf(int element) {
    const PanelElement& e = panelElements[element];
    return RECT{e.left, e.top, e.left + e.width, e.top + e.height};
}

// Whether a readout's box holds any text (anything but the panel's background), leaving out
// where it overlaps the fixed texts beside it.
bool inked(int element) {
    RECT box = boxOf(element);
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            bool fixedText = false;
            for (int other : {elementKbps, elementTitle, elementVersion}) {
                RECT o = boxOf(other);
                fixedText = fixedText || (x >= o.left && x < o.right && y >= o.top && y < o.bottom);
            }
            if (!fixedText && platform::headless::pixel(x, y) != schemeBack) return true;
        }
    }
    return false;
}

void playFrame(uint32_t rate, uint32_t frame) {
    player.playing = 1;
    player.sampleRate = rate;
    player.playingFrame = frame;
    player.headerId = 1;
    player.headerMode = 0;
    player.channelCount = 2;
    player.bitrateKbps = 128;
    player.frameLength = 417;
    player.fileSize = 417 * 2000;
}

// With the faces this machine has, the widest readouts keep a word space between neighbours
// and stay clear of the volume bar; drawn, their ink stays inside their boxes.
TEST_F(PanelTest, TheReadoutRowKeepsItsNeighboursApart) {
    const int row[] = {elementTotal, elementSampleRate, elementChannelMode, elementBitRate, elementKbps};
    for (size_t i = 1; i < std::size(row); ++i) {
        const PanelElement& left = panelElements[row[i - 1]];
        const PanelElement& right = panelElements[row[i]];
        EXPECT_GE(right.left - (left.left + left.width), 3) << row[i - 1] << " and " << row[i];
        EXPECT_EQ(right.font, left.font);
    }
    const PanelElement& last = panelElements[elementKbps];
    EXPECT_LE(last.left + last.width + 3, 223);  // the volume bar's left edge

    ui.panelArmed = 1;
    player.listCount = 1;
    playFrame(48000, 60000);  // about 24 minutes: two-digit minutes
    player.bitrateKbps = 320;
    drawReadouts(panel(), ui.panelDC);
    for (int element : row) {
        RECT box = boxOf(element);
        for (LONG y = box.top; y < box.bottom; ++y) {
            EXPECT_EQ(platform::headless::pixel(box.left - 1, y), schemeBack) << element << " spills left";
            EXPECT_EQ(platform::headless::pixel(box.right, y), schemeBack) << element << " spills right";
        }
    }
}

TEST_F(PanelTest, NothingIsDrawnBeforeTheFirstStylusMessage) {
    playFrame(44100, 1000);
    drawReadouts(panel(), ui.panelDC);
    for (int element : {elementElapsed, elementTotal, elementSampleRate, elementChannelMode, elementBitRate}) {
        EXPECT_FALSE(inked(element)) << element;
    }
}

TEST_F(PanelTest, ASampleRateOfZeroLeavesTheFormatReadoutsEmpty) {
    ui.panelArmed = 1;
    for (uint32_t rate : {44100u, 0u}) {
        playFrame(rate, 1000);
        drawReadouts(panel(), ui.panelDC);
        for (int element : {elementSampleRate, elementChannelMode, elementBitRate}) {
            EXPECT_EQ(inked(element), rate != 0) << element << " at " << rate;
        }
    }
}

TEST_F(PanelTest, TheTotalTimeCountsTheAudioWithoutItsTags) {
    playFrame(44100, 100);
    player.audioBytes = 0;  // before the reader knows: the whole file
    EXPECT_EQ(trackTimes().total, framesToMilliseconds(frameDuration(44100), 2000));
    player.audioBytes = 417 * 1000;  // a cover picture takes half the file
    EXPECT_EQ(trackTimes().total, framesToMilliseconds(frameDuration(44100), 1000));
    EXPECT_EQ(trackTimes().elapsed, framesToMilliseconds(frameDuration(44100), 100));
    player.playing = 0;
    EXPECT_EQ(trackTimes().total, 0u);
}

TEST_F(PanelTest, ReadoutsAreRedrawnOnlyWhenTheirValueChanges) {
    ui.panelArmed = 1;
    player.listCount = 1;
    playFrame(44100, 1000);
    drawReadouts(panel(), ui.panelDC);
    RECT rateBox = boxOf(elementSampleRate), timeBox = boxOf(elementElapsed);
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(ui.panelDC, &rateBox, white);
    FillRect(ui.panelDC, &timeBox, white);

    drawReadouts(panel(), nullptr);  // nothing changed: both boxes stay white
    EXPECT_EQ(pixelsOtherThan(rateBox, 0xFFFFFF), 0);
    EXPECT_EQ(pixelsOtherThan(timeBox, 0xFFFFFF), 0);

    player.playingFrame = 1100;  // 28.7 s: the elapsed time changes, the rate does not
    drawReadouts(panel(), nullptr);
    EXPECT_EQ(pixelsOtherThan(rateBox, 0xFFFFFF), 0);
    EXPECT_GT(pixelsOtherThan(timeBox, 0xFFFFFF), 0);

    drawReadouts(panel(), ui.panelDC);  // a repaint draws everything
    EXPECT_GT(pixelsOtherThan(rateBox, 0xFFFFFF), 0);
    DeleteObject(white);
}

// A landed seek tells the panel at once: the elapsed time shows the new position without
// waiting for the tick, while the ID page shows on a lit display.
TEST_F(PanelTest, ALandedSeekRedrawsTheElapsedTimeAtOnce) {
    ui.panelArmed = 1;
    player.listCount = 1;
    playFrame(44100, 1000);
    drawReadouts(panel(), ui.panelDC);
    const RECT timeBox = boxOf(elementElapsed);
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    struct Case {
        uint32_t page, displayOff;
        bool redrawn;
    } cases[] = {{pageEqualizer, 0, false}, {pageId, 1, false}, {pageId, 0, true}};
    uint32_t frame = 1000;
    for (const Case& c : cases) {
        ui.panelPage = c.page;
        ui.displayOff = c.displayOff;
        FillRect(ui.panelDC, &timeBox, white);
        frame += 100;  // about 2.6 s further on
        player.playingFrame = frame;
        PostMessageW(panel(), WM_PLAYERNOTIFY, readoutsChanged, 0);
        pump();
        EXPECT_EQ(pixelsOtherThan(timeBox, 0xFFFFFF) > 0, c.redrawn) << c.page << " " << c.displayOff;
    }
    ui.displayOff = 0;
    DeleteObject(white);
}

void tapAt(int x, int y) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    SendMessageW(ui.mainWindow, WM_LBUTTONDOWN, 0, at);
    SendMessageW(ui.mainWindow, WM_LBUTTONUP, 0, at);
}

// The first stylus message on the ID page paints the page anew: the title line goes whole
// (nothing of it is left under the elapsed time) and every stopped readout, "kbps" too, shows.
TEST_F(PanelTest, ArmingRepaintsTheIdPageWithAllItsReadouts) {
    // What shows of the title line beside the elapsed time's box.
    auto titleInk = [] {
        const RECT title = boxOf(elementTitle), elapsedBox = boxOf(elementElapsed);
        int ink = 0;
        for (LONG y = title.top; y < std::min(title.bottom, elapsedBox.top); ++y) {
            for (LONG x = title.left; x < title.right; ++x) ink += platform::headless::pixel(x, y) != schemeBack;
        }
        return ink;
    };
    ASSERT_EQ(ui.panelArmed, 0u);
    pump();
    ASSERT_GT(titleInk(), 0);
    tapAt(120, 150);  // on the list: no page action
    pump();
    EXPECT_EQ(titleInk(), 0);
    for (int element : {elementElapsed, elementTotal}) EXPECT_TRUE(inked(element)) << element;
    EXPECT_GT(pixelsOtherThan(boxOf(elementKbps), schemeBack), 0);
}

// The ID tab tapped while its page shows draws every readout again, whatever a clipped repaint
// before had left of them.
TEST_F(PanelTest, TheIdTabOnItsOwnPageDrawsEveryReadout) {
    ui.panelArmed = 1;
    pump();
    HBRUSH back = CreateSolidBrush(schemeBack);
    for (int element : {elementElapsed, elementTotal, elementKbps}) {
        RECT box = boxOf(element);
        FillRect(ui.panelDC, &box, back);  // as a repaint clipped elsewhere would leave them
    }
    DeleteObject(back);
    const PanelElement& tab = panelElements[elementIdTab];
    tapAt(tab.left + tab.width / 2, tab.top + tab.height / 2);
    pump();
    for (int element : {elementElapsed, elementTotal}) EXPECT_TRUE(inked(element)) << element;
    EXPECT_GT(pixelsOtherThan(boxOf(elementKbps), schemeBack), 0);
}

TEST_F(PanelTest, HeaderBusySkipsTheFormatAndIsClearedAfterwards) {
    ui.panelArmed = 1;
    playFrame(44100, 1000);
    player.headerBusy = 1;
    drawReadouts(panel(), ui.panelDC);
    EXPECT_TRUE(inked(elementSampleRate));
    EXPECT_FALSE(inked(elementChannelMode));
    EXPECT_FALSE(inked(elementBitRate));
    EXPECT_EQ(player.headerBusy, 0u);
    drawReadouts(panel(), nullptr);
    EXPECT_TRUE(inked(elementChannelMode));
    EXPECT_TRUE(inked(elementBitRate));
}

}  // namespace
}  // namespace ui_test
