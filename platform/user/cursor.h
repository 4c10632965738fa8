#pragma once
// The cursor. A pen screen has no arrow; the wait cursor shows as an hourglass mark in the middle
// of the screen (drawn by the host over the picture) until another cursor is set.

#include "platform/user/types.h"

inline LPCWSTR const IDC_ARROW = MAKEINTRESOURCEW(32512);
inline LPCWSTR const IDC_WAIT = MAKEINTRESOURCEW(32514);

// The system cursors IDC_ARROW and IDC_WAIT (the instance must be null); null otherwise.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

// Sets the cursor (null: none) and returns the one set before.
HCURSOR SetCursor(HCURSOR cursor);

namespace platform {

bool waitCursorShown();

}  // namespace platform
