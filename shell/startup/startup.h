#pragma once
// The player's entry point: start-up in its fixed order (each stage numbered in
// `startupStage`), the message loop of the user-interface thread, and the exit steps, all
// under the fault guard.

#include "platform/gdi/handles.h"
#include "platform/types.h"

// `commandLine` is the program's own command line ("INSTALL" after an installation; may be
// null). Returns 1 when another copy is already running, the platform error when the one-copy
// check or the class registration fails, the window creation's code when there is no window,
// the message loop's exit code after a normal run, and the exception code after a fault on the
// user-interface thread (which is logged and shown first).
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);
