#pragma once
// Drawing and measuring shared by the controls: solid fills and frames, the dotted focus frame,
// the check box, text in a cell, and font metrics. Used inside platform/controls only.

#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

namespace platform::controls {

// The colours the controls draw in.
inline constexpr COLORREF windowColour = RGB(255, 255, 255);
inline constexpr COLORREF windowTextColour = RGB(0, 0, 0);
inline constexpr COLORREF shadowColour = RGB(128, 128, 128);
inline constexpr COLORREF faceColour = RGB(212, 212, 212);
inline constexpr COLORREF lightColour = RGB(236, 236, 236);

void fillColour(HDC dc, const RECT& r, COLORREF colour);
// A one-pixel frame just inside r.
void drawFrame(HDC dc, const RECT& r, COLORREF colour);
// The focus frame: every other pixel of a one-pixel frame just inside r.
void drawDottedFrame(HDC dc, const RECT& r, COLORREF colour);
// Every other pixel of a horizontal or vertical line from (x0, y0) to (x1, y1), both included.
void drawDottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
// A check box of 11 x 11 pixels centred in `cell`, with a tick when `checked`.
void drawCheckBox(HDC dc, const RECT& cell, bool checked);

// One line of text in `cell`, from its left edge, centred vertically, clipped to the cell, in
// the DC's font, transparently.
void drawCellText(HDC dc, std::u16string_view text, const RECT& cell, COLORREF colour);

// The font a control draws with: the one given with WM_SETFONT, else the system font.
HFONT controlFont(HFONT chosen);
// What is selected in the DC now (selecting it again leaves the DC as it was).
HFONT fontSelectedIn(HDC dc);

int fontCellHeight(HFONT font);
int textWidth(HFONT font, std::u16string_view text);
// widths[i]: the width of the first i + 1 characters.
std::vector<int> characterEdges(HFONT font, std::u16string_view text);

bool pointIn(const RECT& r, POINT p);

}  // namespace platform::controls
