/*
 * Draws the Q and frequency labels from the current band settings. One panel element serves all
 * labels of a kind: drawLabel formats the text, points the element at it, moves it to the band's
 * row and draws it at once. drawEqLabels decides whether anything is drawn and sets the focus
 * last.
 */
#include "ui/equalizer/eq_labels.h"

#include <iterator>

#include "eq/eq_bands.h"
#include "platform/user/focus.h"
#include "ui/equalizer/track_bar_ring.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"

namespace {

constexpr int qLabelLeft = 31;
constexpr int frequencyLabelRight = 80;
constexpr int bottomLabelTop = 82, labelStep = 14;
constexpr int lastBand = EQ_BAND_COUNT - 1;

// These outlive drawLabel because the panel elements keep pointing at them.
WCHAR qText[8];
WCHAR frequencyText[8];

bool shelfLabel(int band) {
    const uint8_t qPosition = equalizer.eqPresetPositions[equalizer.eqPreset][EQ_Q_OFFSET + band];
    // Only the two outermost bands can be shelves, the first at the low end of its Q positions and
    // the last at the high end.
    return (band == 0 && qPosition < 2) || (band == lastBand && qPosition >= EQ_Q_POSITIONS);
}

void drawLabel(int which) {
    // For example, 7 is the frequency label of band 2, at row 82 - 2 * 14 = 54.
    const int band = which % EQ_BAND_COUNT;
    const EqBandSetting setting = eqReadBand(band);
    const int top = bottomLabelTop - labelStep * band;
    if (which < EQ_BAND_COUNT) {
        // q10 holds tenths, so 14 reads "1.4".
        if (shelfLabel(band)) formatWide(qText, std::size(qText), "SH");
        else formatWide(qText, std::size(qText), "%u.%u", setting.q10 / 10, setting.q10 % 10);
        PanelElement& e = panelElements[elementValueLabel];
        e.text = qText;
        e.left = qLabelLeft;
        e.top = top;
        drawElements(nullptr, elementValueLabel, 1, 0);
    } else {
        formatWide(frequencyText, std::size(frequencyText), "%5u", setting.centre);
        PanelElement& e = panelElements[elementFrequencyLabel];
        e.text = frequencyText;
        e.left = frequencyLabelRight - e.width;
        e.top = top;
        drawElements(nullptr, elementFrequencyLabel, 1, 0);
    }
}

}  // namespace

void drawEqLabels(int which) {
    if (ui.panelPage != pageEqualizer || ui.filePageShown) return;
    if (which >= 0 && which < EQ_LABELS) {
        drawLabel(which);
        return;
    }
    if (which != ALL_LABELS && which != ALL_LABELS_FOCUSED) return;
    for (int label = 0; label < EQ_LABELS; ++label) drawLabel(label);
    if (which == ALL_LABELS_FOCUSED && !ui.sipAutoOff) SetFocus(barAtRing(currentRingPosition()));
}
