#pragma once
// Activation and focus moves made by the platform itself. Used inside platform/ only; call
// without the window manager's lock.

#include "platform/user/types.h"

namespace platform::wm {

// Makes `topLevel` the active window (WM_ACTIVATE to the old and the new one) with `how`
// (WA_ACTIVE or WA_CLICKACTIVE); nothing when it already is, or is a platform window.
void activateTopLevel(HWND topLevel, WORD how);

// A tap is about to reach `hwnd`: activates its top-level window when that is not active.
void activateForClick(HWND hwnd);

// `gone` (and its descendants) can no longer hold the focus or activation (hidden, disabled,
// destroyed): the focus moves to its parent when it was inside, activation to the next visible
// top-level window when it was active.
void moveFocusAway(HWND gone, bool alsoActivation);

}  // namespace platform::wm
