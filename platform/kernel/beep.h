#pragma once
// The platform's message beep. Every beep is counted, so that a test can see that one was
// sounded; the windowing host makes it audible.

#include "platform/types.h"

// Sounds the beep of the given kind (0 is the default sound); TRUE.
BOOL MessageBeep(UINT type);

namespace platform {

// Beeps sounded since the process started.
unsigned messageBeepCount();

// How a host makes the beep heard: `sound` is called with the kind of every beep; null (the
// start) keeps it silent.
void setBeepSound(void (*sound)(UINT type));

}  // namespace platform
