#pragma once
// Text output and measurement with the DC's font, text colour, background colour and mode.

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"

// DrawTextW formats.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;      // single-line only
inline constexpr UINT DT_BOTTOM = 0x8;       // single-line only
inline constexpr UINT DT_WORDBREAK = 0x10;   // break lines at blanks to fit the rectangle's width
inline constexpr UINT DT_SINGLELINE = 0x20;  // "\r" and "\n" do not break the line
inline constexpr UINT DT_NOCLIP = 0x100;     // may draw outside the rectangle
inline constexpr UINT DT_CALCRECT = 0x400;   // only measure: the rectangle's right and bottom are set
inline constexpr UINT DT_NOPREFIX = 0x800;   // "&" is an ordinary character

// Draws `count` characters (-1: up to the terminating zero) in the rectangle. Without
// DT_SINGLELINE, "\n" (or "\r\n") starts a new line. Without DT_NOPREFIX, "&x" draws x underlined
// and "&&" draws "&". In OPAQUE mode each line's text box is first filled with the background
// colour. Returns the height of the text drawn, 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

// Measures `count` characters: size gets the width and the font's cell height. When `fit` is
// given it receives how many characters fit within maxExtent; `widths` (count entries) gets the
// width of the text up to and including each character.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* widths, SIZE* size);
