#pragma once
// The program's folder, the play-list folder below it with its empty-list file, and the path
// slots that hold the file masks of the file page.

#include <cstdint>

#include "platform/types.h"

// The empty-list file: a comment and one file mask that matches nothing, so that loading
// it empties the list.
inline constexpr char emptyListText[] =
    "#load this to empty the listview (assumes no such files exist)\r\n\\nomatch\\this\\thing\\no?go.mp3\r\n";

// Sets `programFolder` from the program file's path: cut just after its last "\\" or "/",
// or "\\" when it has none. 0, or 206 (with "\\") when the folder would not fit.
uint32_t setProgramFolder(LPCWSTR moduleFileName);

// Makes sure `programFolder` + "pl\\zzztools" exists and holds "zz_empty.txt"; an existing
// file is left as it is. 0 or the platform error of the step that failed.
uint32_t ensurePlayListFolder();

// The path slot of the current source: the play-list file (browseFiles 0) or the folder
// mask (browseFiles 1) of source `sourceIndex`.
WCHAR* currentPathSlot();
