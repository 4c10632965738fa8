#pragma once
// The file page's tree and the input panel share the screen below the mask box: with the panel
// down the tree is tall (189 pixels), with it up short (114), so that the panel does not cover
// the tree's last items. `sipToggleCount` remembers which: odd down, even up.

inline constexpr int treeLeft = 0, treeTop = 98, treeWidth = 238;
inline constexpr int tallTreeHeight = 189, shortTreeHeight = 114;

// The tree's height for the current `sipToggleCount`.
int treeHeightForPanel();

// Moves the tree to its tall place and lowers the input panel.
void lowerInputPanel();

// Moves the tree to its short place and raises the input panel.
void raiseInputPanel();

// Lowers or raises the panel by `sipToggleCount`.
void placeTreeAndPanel();

// The keyboard icon of the file page: `sipToggleCount` one up, the panel lowered (odd) or raised
// (even), and the icon drawn anew at (202, 297) on `panelDC`.
void toggleInputPanel();
