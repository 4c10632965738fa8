#pragma once
// The handler of the private message WM_PLAYERNOTIFY (engine/notify.h): the status-bar codes
// the engine posts, the list row the chooser has picked, and the work the player thread hands
// to this thread because only this thread draws.

#include "platform/user/types.h"
#include "ui/panel/panel_notify.h"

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
