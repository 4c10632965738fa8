#pragma once
// What one line of a play-list file names. Lines written by this player are device paths in
// UTF-16 or single-byte text; lists kept by other programs are often UTF-8 and name their files
// relative to the list's own folder, with "/" or "\" and "." or ".." components. Both are read:
// - a single-byte line that is well-formed UTF-8 with characters beyond ASCII is decoded as
//   UTF-8 (a UTF-8 byte-order mark in front of it is dropped); any other single-byte line is
//   widened byte by byte;
// - a line that starts at neither the root nor a network share ("\" or "/") nor a drive names,
//   first, a file beside the list, and then, as the platform reads it, a file from the root;
// - "." and ".." components are resolved within the device, never above its root.

#include <string>
#include <vector>

#include "platform/types.h"

// The masks the line at `text` (a zero-terminated line as the reader keeps it: UTF-16 units when
// `wide`, bytes otherwise) may mean, to be scanned in this order until one finds something. Empty
// when the line names nothing: nothing but the mark, a comment behind the mark, or ".." above
// the root.
std::vector<std::u16string> playListLineMasks(const WCHAR* listPath, const uint8_t* text, bool wide);
