#pragma once
// The interface's own codes of the private message WM_PLAYERNOTIFY (engine/notify.h), which
// ui/window/player_notify.h handles, and the redraw any thread may ask of the thread that draws.

#include "platform/gdi/handles.h"
#include "platform/user/types.h"

// Codes (wParam) besides the engine's status bars 1, 2 and 3.
inline constexpr WPARAM notifyRedrawTransport = 4;  // the transport buttons, unpressed
inline constexpr WPARAM notifyShowRow = 8;          // lParam: the list row to select and show
inline constexpr WPARAM notifyFilePage = 16;        // lParam bit 0: show (1) or close (0) the file page
inline constexpr WPARAM notifyPanelTap = 128;       // lParam: which tap (below)
inline constexpr LPARAM tapRefreshIdPage = 33;      // the ID page's tab, when that page shows
inline constexpr LPARAM tapPlayPause = 35;          // the play/pause button

// True on the thread that owns the panel window and draws.
bool onUiThread();

// Redraws the transport buttons unpressed on `dc` (null: `panelDC`) at once on the
// user-interface thread; from another thread the redraw is posted to it.
void redrawTransportRow(HDC dc);
