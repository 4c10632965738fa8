#pragma once
// The console a desktop program runs in.

namespace platform::desktop {

// Makes the platform's beep the console's bell: each MessageBeep writes the bell character to
// standard error, so that standard output keeps exactly the program's own text.
void useConsoleBell();

}  // namespace platform::desktop
