#pragma once
// Fonts: LOGFONTW descriptions resolved to installed faces and drawn with grey-scale
// antialiasing. The face "Tahoma" (and any face that is not installed) is resolved to the nearest
// installed sans face: Tahoma itself, then DejaVu Sans Condensed, Liberation Sans, DejaVu Sans.

#include "platform/gdi/handles.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE DEFAULT_CHARSET = 1;

struct LOGFONTW {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: the default (12 pixels)
    LONG lfWidth;   // ignored: characters keep the face's proportions
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;  // 0 and 400 regular; 600 and above bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

// Creates a font; null (GetLastError 2, file not found) when no usable face is installed.
HFONT CreateFontIndirectW(const LOGFONTW* description);
