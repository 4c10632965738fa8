#pragma once
// Closing and destroying the panel window.

#include "platform/user/types.h"

// How long the close waits for the player thread to end before it abandons it.
inline constexpr DWORD playerThreadEndWaitMs = 5000;

// WM_CLOSE: marks the close, saves the settings, ends the player thread (abandoning it with
// exit code 1 after 5 seconds), writes the close record to the log and destroys the window.
// Returns 0.
LRESULT onClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_DESTROY: gives the subclassed children their procedures back and posts the quit
// message. Returns 0.
LRESULT onDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
