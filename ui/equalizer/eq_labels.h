#pragma once
// The value labels beside the EQUALIZER page's Q and frequency bars.

inline constexpr int EQ_LABELS = 10;     // 0..4 Q of bands 0..4, 5..9 frequency of bands 0..4
inline constexpr int ALL_LABELS_FOCUSED = -1;
inline constexpr int ALL_LABELS = -2;

// Only while the EQUALIZER page is showing: `which` 0..9 draws that label on `panelDC`;
// ALL_LABELS draws every label; ALL_LABELS_FOCUSED draws every label and then gives the
// keyboard focus to the bar at the preset's ring position (unless `sipAutoOff` is set).
// A Q label reads "SH" where the band is a shelf (band 0 at Q position 1, band 4 at 5),
// otherwise "%u.%u" of Q; a frequency label reads "%5u" of the centre in Hz.
void drawEqLabels(int which);
