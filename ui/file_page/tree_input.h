#pragma once
// The window procedure the file page puts in front of its tree. It paints the tree's
// background in the tree's colour (down to the tree's height for the input panel), and gives a
// play-list file held under the stylus (the tap-and-hold gesture) a menu of its own:
// "Nevermind", "Delete <name>" (the file goes, and with it the item) and "View <name>" (the
// text viewer). Folders, other files and the tree's own lines get no menu (and no gesture
// animation); "Nevermind" or no choice lets the tap go on as a plain tap. Everything else goes
// to the tree. Without the shell's gesture routine there is no menu.

#include "platform/user/types.h"

// Menu identifiers.
inline constexpr UINT treeMenuDelete = 1;
inline constexpr UINT treeMenuView = 2;
inline constexpr UINT treeMenuNevermind = 3;

// Returns what the tree answers, 0 after a view or a delete, or the platform's error of a
// delete that failed.
LRESULT treeInput(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);
