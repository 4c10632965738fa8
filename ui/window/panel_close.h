#pragma once
// Closing and destroying the panel window.

#include "platform/user/types.h"

// How long the close waits for the player thread to end before it abandons it.
inline constexpr DWORD playerThreadEndWaitMs = 5000;

// WM_CLOSE, in this order: marks the close (the device to be closed after the session), stops
// playback, gives the battery time-out back, saves the settings, closes the wave device and
// gives it the volume it had before the volume bar was made, lets a session end (1 s), ends
// the player thread (abandoning it with exit code 1 after 5 seconds), writes the close record
// with the last played file and destroys the window. A close already under way ignores a
// second WM_CLOSE. Returns 0.
LRESULT onClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_DESTROY: gives the subclassed children their procedures back and posts the quit
// message. Returns 0.
LRESULT onDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
