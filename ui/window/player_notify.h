#pragma once
// The handler of the private message WM_PLAYERNOTIFY (engine/notify.h): the status-bar codes
// the engine posts, the list row the chooser has picked, and the work the player thread hands
// to this thread because only this thread draws.

#include <cstdint>

#include "platform/gdi/handles.h"
#include "platform/user/types.h"

// Codes (wParam) besides the engine's status bars 1, 2 and 3.
inline constexpr WPARAM notifyRedrawTransport = 4;  // the transport buttons, unpressed
inline constexpr WPARAM notifyShowRow = 8;          // lParam: the list row to select and show
inline constexpr WPARAM notifyFilePage = 16;        // lParam bit 0: show (1) or close (0) the file page
inline constexpr WPARAM notifyPanelTap = 128;       // lParam: which tap (below)
inline constexpr LPARAM tapRefreshIdPage = 33;      // the ID page's tab, when that page shows
inline constexpr LPARAM tapPlayPause = 35;          // the play/pause button

// code 1 / 2: the centre / side status bars, lit when the low word of `argument` is nonzero,
// in the colour of the duration in its high word (they go out on its timer);
// code 3: all bars off; code 4: the transport buttons redrawn; code 5: the readouts redrawn
// (while the ID page shows on a lit display); code 8: the row selected and
// scrolled into view (not while the file page is shown); code 16: the file page shown or
// rebuilt (bit 0 set; bit 7 set: without repainting the panel first) or closed (file_page.h);
// code 128: a tap handed to the stylus handler, 33 on the ID tab while the ID page shows (its
// area then repainted), 35 on the play/pause button. Returns 0, for code 16 with bit 0 set the
// status of the tree's scan.
LRESULT onPlayerNotify(HWND window, WPARAM code, LPARAM argument);

// The dispatcher's entry for WM_PLAYERNOTIFY.
LRESULT playerNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// True on the thread that owns the panel window and draws.
bool onUiThread();

// Redraws the transport buttons unpressed on `dc` (null: `panelDC`) at once on the
// user-interface thread; from another thread the redraw is posted to it.
void redrawTransportRow(HDC dc);
