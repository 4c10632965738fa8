#pragma once
// The drawn elements of the panel: one record per element number, laid out at window creation
// by measuring each element's text in its font.

#include <cstdint>

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

inline constexpr int PANEL_ELEMENT_COUNT = 222;

// Element numbers.
inline constexpr int elementFullScreenTab = 0;  // " V " / " ^ "
inline constexpr int elementFileTab = 1;
inline constexpr int elementEqualizerTab = 2;
inline constexpr int elementIdTab = 3;
inline constexpr int elementClose = 4;  // "X"
inline constexpr int elementSipCell = 5;  // no text: never drawn, but its cell reacts to taps
inline constexpr int elementVersion = 8;
inline constexpr int elementElapsed = 11;
inline constexpr int elementTotal = 12;
inline constexpr int elementSampleRate = 23;
inline constexpr int elementChannelMode = 24;
inline constexpr int elementBitRate = 26;
inline constexpr int elementKbps = 27;
inline constexpr int elementTitle = 37;
inline constexpr int elementFileCaption = 60;
inline constexpr int elementModeButton = 61;
inline constexpr int elementRecurseButton = 62;
inline constexpr int elementApplyButton = 63;
inline constexpr int elementCancelButton = 64;
inline constexpr int elementReplaceButton = 65;
inline constexpr int elementCounter = 66;
inline constexpr int elementValueLabel = 103;
inline constexpr int elementFrequencyLabel = 104;

// DrawTextW formats of the elements.
inline constexpr UINT formatCentred = 0x925;         // centred, one line, not clipped, no prefix
inline constexpr UINT formatCentredClipped = 0x825;  // the same, clipped
inline constexpr UINT formatRight = 0x926;           // right-aligned, one line, not clipped

// Element flags.
inline constexpr uint32_t flagFramed = 0x1;     // a rounded button frame
inline constexpr uint32_t flagEllipse = 0x3;    // the whole value: an elliptic frame instead
inline constexpr uint32_t flagScheme = 0x80;    // drawn in the scheme colours

struct PanelElement {
    const WCHAR* text;  // null: never drawn
    int32_t length;     // characters to draw, -1 for all
    HFONT font;
    int32_t left, top, width, height;
    UINT format;
    COLORREF textColour;
    COLORREF backColour;
    HBRUSH brush;
    uint32_t flags;
};

extern PanelElement panelElements[PANEL_ELEMENT_COUNT];

// Fills panelElements (fonts must exist), measuring texts on `panelDC`, then applies the scheme
// colours: scheme brushes and pens made anew, scheme elements recoloured, the panel window
// invalidated. Returns 0, or GetLastError() when a text cannot be measured.
uint32_t layoutPanel();
