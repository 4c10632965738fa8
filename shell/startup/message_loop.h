#pragma once
// The message loop of the user-interface thread.

// Runs until WM_QUIT and returns its exit code. The player's notifications posted to the
// thread rather than to a window (WM_APP + 1000 and + 1001) are given the main window.
int runMessageLoop();
