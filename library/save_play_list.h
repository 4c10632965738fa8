#pragma once
// Saving the checked rows of the play list, in play order, as a play-list file under
// `programFolder` + "pl\\": UTF-16 little-endian with a byte-order mark, one path a line, and a
// comment block at the end with the number of paths and their size in MiB.

#include <cstdint>

#include "platform/types.h"

inline constexpr uint32_t saveDone = 0;     // saved, or ended early without an error
inline constexpr uint32_t saveNothing = 1;  // no row checked, too many, or playback was on
inline constexpr uint32_t saveRefused = 5;  // a refused name, a path too long, a file not written
inline constexpr uint32_t saveNameChars = 260;  // the room `name` must have

// `name` is the text typed in the file page's mask box (`saveNameChars` characters of room).
// Trailing blanks go; an empty name is "noname.txt". The file keeps the name's last part, or
// everything after a "pl" folder in it (so sub-folders below a "pl" folder are kept, and one
// missing level is made); a name without ".txt", ".m3u" or ".pl*" at its end gets ".txt".
// Refused with 5: a name whose last part is empty or "zz_empty.txt", and one whose part kept
// below a "pl" folder climbs above it with ".." (it would leave the play-list folder); a target of 256
// characters or more (with the box "The path is too long"). Once the target is known it
// replaces `name`. Then 1 when no row is checked, when more than 99 are (with a box), or when
// playback is on (it is stopped through the player hooks first). The rows are written in the
// order the chooser gives them (play order, wrapping), the chooser's state kept and restored;
// when every checked row was written, the rows are unchecked. A write that fails is 5 and
// leaves the check marks alone.
uint32_t savePlayList(WCHAR* name);
