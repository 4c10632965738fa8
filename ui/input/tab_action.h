#pragma once
// What the tabs of the panel do, and the switch between its pages.

#include <cstdint>

#include "platform/gdi/handles.h"
#include "platform/user/types.h"

// A close tap that comes sooner than this after the window came to the front is ignored.
inline constexpr DWORD closeGuardMs = 1500;

// Tab `code`: 0 the full-screen toggle; 1, 2, 3 the FILE, EQUALIZER and ID pages (showPage with
// the tap's x); 4 the close button: while playing it only stops (a second tap closes), else a
// beep (unless `panelOptions` bit 1 says not to) and WM_CLOSE posted, all only after more than
// 1500 ms since the window's activation; 5 turns `sipAutoOff` over. Returns showPage's result
// for 1 to 3, else 0.
uint32_t tabAction(HWND window, HDC dc, uint32_t code, int x, int y);

// Shows `page` (pageFile, pageEqualizer, pageId). Another page than the one shown: leaving the
// EQUALIZER page hides its bars and redraws its tab, the FILE page is built (private code 16
// with argument 1), the EQUALIZER page shows its bars with the preset's one focused, the ID page
// shows the volume bar; the page area is invalidated and the status bars drawn at rest. The
// EQUALIZER page again: the preset digit under `x` is chosen. The ID page again: its fixed
// content redrawn and the volume bar shown. Then the status bars at rest. Returns 0.
uint32_t showPage(HWND window, HDC dc, uint32_t page, int x);
