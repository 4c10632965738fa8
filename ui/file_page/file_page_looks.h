#pragma once
// The file page's drawn elements: the caption (60), the mode button (61), the SAVELST or
// RECURSE button (62), the action buttons (63 "APPLY" / "ADD", 65 "REPLACE" / "APPEND") and the
// counter (66). Each change sets the element's text and colours; the callers draw.

#include <cstdint>

// Element 60: "MP3 " or "WAV " (by `sourceIndex`), then "playlists " or "files " (by `browseFiles`).
void setFileCaption();

// Element 61 by `browseFiles`: "PL", white on 0xC00000, or "DIR", white on 0xFF8040.
void setModeLook();

// Element 62: in play-list mode "SAVELST ON" (black on 0x00FF00) or "SAVELST off" (white on
// 0xFF8040) by `saveListMode`; in folder mode "RECURSE ON" (white on 0xC00000) or
// "RECURSE off" (white on 0x0050C0) by `recurse`.
void setSaveOrRecurseLook();

// Sets and draws the counter "listCount/listCapacity" (99 while the play list has no store);
// then, for `mode` 0 or 1 when it is not what the action buttons show already, relabels and
// draws them: 1 "ADD" and "APPEND" (black on 0x00FF00), 0 "APPLY" and "REPLACE" (white on
// 0xC00000). Returns the mode the buttons show now.
uint32_t relabelFileButtons(uint32_t mode);
