#pragma once
// The panel's popup menus, shown by a tap-and-hold on the play list's header: the list menu
// over column 0 and the sort menu over column 1. (The tree's menu is filled for each use,
// tree_input.h.) They are made with the window and live as long as it.

#include <cstdint>

#include "platform/user/types.h"

// List menu identifiers.
inline constexpr UINT listMenuLocate = 1;
inline constexpr UINT listMenuCheckAll = 2;
inline constexpr UINT listMenuUncheckAll = 3;
inline constexpr UINT listMenuVideoOff = 5;
inline constexpr UINT listMenuSequence = 7;
inline constexpr UINT listMenuRandom = 8;

// Sort menu identifiers are the sort keys 1..4 (title, artist, seq number, size).

// Makes the three menus: the list menu with "Play sequence" or "Play random" checked by
// `playMode`, the sort menu with the artist marks in its second item and the item of
// `sortKey` checked ("On seq number" for key 0), and the tree's menu empty. A menu that
// cannot be made stays null.
void createPanelMenus();

// Runs a list-menu command: locate (nothing of its own), check or uncheck every row (the
// numbering follows; the chooser re-reads its place), the display off, or the play mode
// (sequence 0 or random 4, with the check mark moved to it). False for "Video off", after
// which the header's usual ending is left out.
bool runListCommand(UINT command);

// The sort menu's choice `key` (above 4 counts as 4): checked alone, kept in `sortKey`, the
// header's first column relabelled and the rows sorted by it (by play order only while a row
// is checked, with the wait cursor).
void runSortChoice(UINT key);

// Checks item `key` of the sort menu and no other.
void checkSortItemAlone(UINT key);

// The header's first caption after a sort choice: while the header draws its own captions it is
// only redrawn; otherwise item 0 gets the text "Q T", "Q A", "Q #" or "Q S".
void relabelSortCaption(uint32_t key);
