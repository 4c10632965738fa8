#pragma once
// SIGTERM and SIGINT close the program the way its window's close button does: the main window
// gets WM_CLOSE, so the settings are saved, the log gets its close record and the process ends
// with the message loop's exit code. The signal handler itself only writes a byte to a pipe
// (all a handler may safely do); a watcher thread reads it and posts the message. A signal that
// comes before the program has a main window is kept until there is one.

namespace platform {

// Installs the handlers and starts the watcher. Idempotent; false when the pipe or the handlers
// cannot be had (the signals then keep their default effect).
bool startCloseOnSignal();

// Puts the previous handlers back and ends the watcher.
void stopCloseOnSignal();

}  // namespace platform
