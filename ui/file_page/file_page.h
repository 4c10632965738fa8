#pragma once
// The file page: in place of the play list, a mask box with the current file mask and a tree
// of the play-list folder (play-list mode) or of the mask's folder (folder mode), under the
// page's caption and buttons. The private message's code 16 shows, rebuilds and closes it.

#include <cstdint>

#include "platform/user/types.h"

inline constexpr int maskEditId = 5101;
inline constexpr LPARAM filePageShow = 1;       // bit 0: show (or rebuild), clear: close
inline constexpr LPARAM filePageQuietly = 0x80;  // bit 7: rebuild without repainting the panel first
inline constexpr LPARAM filePageRebuild = filePageShow | filePageQuietly;

// Shows the page, or builds it anew. SAVELST is off afterwards. Unless `quietly`, the volume bar
// goes, the panel is repainted in the page's look and the tree and the input panel are placed
// by `sipToggleCount`. The mask box (made on first use) shows the current source's mask; the
// caption and buttons are set for the mode; the play list and its header are hidden and
// disabled; the tree (made on first use) is emptied and filled (folder_tree.h), its root
// expanded, shown and focused. While the scan runs the program icon stands where the tree will
// be. Returns the tree scan's status.
uint32_t showFilePage(HWND window, bool quietly);

// Puts the page's own controls away: the mask box and tree hidden, the input panel lowered, the
// play list shown and enabled again. Closing the page (code 16, player_notify.h) goes on from
// here with a tap on the ID tab.
void hideFilePage();
