#include <gtest/gtest.h>

#include <string>

#include "engine/player_state.h"
#include "eq/eq_bands.h"
#include "platform/host/headless/headless.h"
#include "settings/settings_state.h"
#include "tests/ui/equalizer_page_fixture.h"
#include "ui/equalizer/eq_labels.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/preset_digits.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

using platform::headless::pixel;

constexpr COLORREF tabFill = 0xE0E0E0;

int tabLeft() { return panelElements[elementEqualizerTab].left; }
int tabMiddleRow() { return panelElements[elementEqualizerTab].top + panelElements[elementEqualizerTab].height / 2; }
// x inside the zone of digit k, and the first column of its cell (left of the digit itself).
int digitX(int k) { return tabLeft() + 12 * (k - 1) + 5; }
int highlightColumn(int k) { return tabLeft() + 1 + 12 * (k - 1); }

TEST(PresetDigits, ZonesAreTenPixelsWideEveryTwelve) {
    panelElements[elementEqualizerTab].left = 100;
    struct Case {
        int x;
        uint32_t preset;
    } cases[] = {{99, 0}, {100, 1}, {110, 1}, {111, 0}, {112, 2}, {160, 6}, {170, 6}, {171, 0}, {172, 0}};
    for (const Case& c : cases) EXPECT_EQ(presetDigitAt(c.x), c.preset) << c.x;
}

TEST_F(EqualizerPageTest, TappingADigitMovesEveryBarToThatPreset) {
    uint8_t* three = equalizer.eqPresetPositions[3];
    three[10] = 1;  // band 0 +12 dB
    three[5] = 2;   // band 0 at 50 Hz
    three[4] = 2;   // band 4 Q 1.0: no shelf
    settings.channelGainPositions[3][0] = 1;
    settings.channelGainPositions[3][1] = 9;
    showEqualizer();

    selectPresetAt(digitX(3));
    EXPECT_EQ(equalizer.eqPreset, 3u);
    EXPECT_EQ(position(10), 1);
    EXPECT_EQ(position(5), 2);
    EXPECT_EQ(position(15), 1);
    EXPECT_EQ(eqReadBand(0).gain, 12);
    EXPECT_EQ(eqReadBand(0).centre, 50u);
    EXPECT_EQ(eqReadBand(4).qPosition, 2u);
    EXPECT_EQ(eqReadBand(1).gain, 0);  // preset 1's -5 dB on band 1 is gone
    EXPECT_EQ(player.gainLeft, 12);
    EXPECT_EQ(player.gainRight, -12);
    EXPECT_EQ(three[10], 1);  // nothing stored over

    // The lit digit again, and a tap between two digits, both give preset 0 (the defaults).
    for (int x : {digitX(3), tabLeft() + 12 * 3 + 11}) {
        if (equalizer.eqPreset != 3) selectPresetAt(digitX(3));
        selectPresetAt(x);
        EXPECT_EQ(equalizer.eqPreset, 0u) << x;
        EXPECT_EQ(eqReadBand(0).gain, 0) << x;
        EXPECT_EQ(eqReadBand(0).centre, 100u) << x;
        EXPECT_EQ(player.gainLeft, 0) << x;
        EXPECT_EQ(player.gainRight, 0) << x;
    }
}

TEST_F(EqualizerPageTest, TheTabShowsTheDigitsWithTheCurrentPresetLit) {
    showEqualizer();
    struct Case {
        uint32_t preset;
    } cases[] = {{0}, {3}, {6}};
    for (const Case& c : cases) {
        equalizer.eqPreset = c.preset;
        drawElements(nullptr, elementEqualizerTab, 1, 0);
        for (int k = 1; k <= PRESET_DIGITS; ++k) {
            COLORREF expected = static_cast<uint32_t>(k) == c.preset ? schemeBack : tabFill;
            EXPECT_EQ(pixel(highlightColumn(k), tabMiddleRow()), expected) << c.preset << " " << k;
        }
    }
    // On the ID page the tab names the preset instead: no highlight anywhere.
    leaveEqualizerPage(nullptr, pageId);
    EXPECT_EQ(pixel(highlightColumn(6), tabMiddleRow()), tabFill);
}

TEST_F(EqualizerPageTest, LabelsShowQFrequencyAndShelves) {
    showEqualizer();
    struct Case {
        int which;
        std::u16string text;
    } cases[] = {
        {0, u"SH"}, {1, u"1.0"}, {2, u"1.4"}, {3, u"1.4"}, {4, u"SH"},  // preset 1: Q positions 1, 2, 3, 3, 5
        {5, u"  100"}, {6, u"  250"}, {7, u" 1100"}, {8, u" 2500"}, {9, u"10000"},
    };
    for (const Case& c : cases) {
        drawEqLabels(c.which);
        const bool q = c.which < 5;
        const PanelElement& e = panelElements[q ? elementValueLabel : elementFrequencyLabel];
        EXPECT_EQ(std::u16string(e.text), c.text) << c.which;
        EXPECT_EQ(e.top, 82 - 14 * (c.which % 5)) << c.which;
        EXPECT_EQ(q ? e.left : e.left + e.width, q ? 31 : 80) << c.which;
        // Drawn as a readout: the label's box is filled in the readout colour.
        EXPECT_EQ(pixel(e.left + 1, e.top + 1), readoutBack) << c.which;
    }
    // A moved bar relabels: band 0 at Q position 2 is no shelf, band 4 at 4 neither.
    userMove(0, 2);
    EXPECT_EQ(std::u16string(panelElements[elementValueLabel].text), u"1.0");
    userMove(4, 4);
    EXPECT_EQ(std::u16string(panelElements[elementValueLabel].text), u"1.7");
    userMove(8, 9);
    EXPECT_EQ(std::u16string(panelElements[elementFrequencyLabel].text), u" 4500");
}

}  // namespace
}  // namespace ui_test
