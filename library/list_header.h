#pragma once
// The play list's column header, whose items the list draws itself while `drawnHeader` is 1:
// each on the grey gradient, with its caption in black. Column 0 shows the sort key, column 1
// the name caption (the product name, or the file the player is playing), column 2 " MB".

#include "platform/user/messages.h"

// Draws one owner-drawn header item (WM_DRAWITEM with ODT_HEADER); item 2 also paints the
// 220 pixels right of it grey.
void drawHeaderItem(const DRAWITEMSTRUCT* item);

// Puts the name of the file being played into column 1's caption; a name of four characters or
// fewer leaves the caption as it is. Restoring gives it the product caption again. Any thread:
// while `drawnHeader` is 0 the header item's own text changes, otherwise the header is redrawn.
void showNameCaption(const WCHAR* name);
void restoreNameCaption();

// Copies the caption column 1 shows now into `out` (`capacity` characters, terminated).
void copyNameCaption(WCHAR* out, size_t capacity);
