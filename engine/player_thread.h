#pragma once
// The player thread: it idles until playback is switched on, and ends when shutdown asks it to.

#include "platform/types.h"

// The thread's body (the parameter is not used). While `playing` is 0 it looks every 600 ms,
// clearing `buffersDone` each time; it waits in 10 ms steps while a stop is in progress. When
// `shutdownRequested` is set it sets `bufferDoneEvent` (when there is one) and returns 0.
DWORD playerThreadMain(LPVOID unused);
