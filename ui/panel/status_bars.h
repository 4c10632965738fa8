#pragma once
// The three status segments above the transport row: the centre one (60..180) and the two side
// ones (0..60, 180..238), lit in colours chosen by the engine's codes. An active segment may
// blink through panel-window timer 1 (centre) or 2 (sides), whose period is the code itself.

#include <cstdint>

#include "platform/gdi/handles.h"

inline constexpr uint32_t centreSegment = 1;
inline constexpr uint32_t sideSegments = 2;
inline constexpr UINT_PTR centreBarTimer = 1;
inline constexpr UINT_PTR sideBarTimer = 2;

// Draws the segments chosen by `which` (bits as above), lit where `activeBits` has the same bit
// and idle otherwise; does nothing while the file page is shown. Draws on `dc` (null: `panelDC`).
void drawStatusBars(HDC dc, uint32_t which, uint32_t activeBits, uint32_t code);
