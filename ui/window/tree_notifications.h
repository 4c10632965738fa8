#pragma once
// What the file page's tree reports to the panel (WM_NOTIFY from control 5151):
// - expanding or collapsing a folder shows it open or closed;
// - a double tap or Enter on an item puts its mask into the mask box: in folder mode a folder
//   (or " .." / " .") with "\\*.mp3" for the MP3 source, a file as it stands, and " .." or
//   " ." also becomes the current mask, the page then rebuilt on it; in play-list mode a
//   play-list file as it stands, a folder with "\\" after it;
// - the tap-and-hold gesture is taken by the tree's own procedure on records and on the root
//   item, and left to the tree on other lines;
// - items are drawn black on the tree's colour in the tree's font.

#include "platform/controls/common.h"
#include "platform/user/types.h"

// The answer to the notification, NOT_HANDLED for codes the tree's notifications leave alone.
LRESULT treeNotification(NMHDR* note);
