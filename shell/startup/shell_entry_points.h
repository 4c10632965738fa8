#pragma once
// The optional shell library: full screen and the tap-and-hold gesture, looked up by name at
// start-up. Either entry point may be missing; the panel then does without it.

// Finds GetProcAddressW in "coredll.dll", takes "aygshell.dll" when it is loaded or loads it,
// and looks up SHFullScreen and SHRecognizeGesture into the interface's state.
void findShellEntryPoints();

// Unloads the shell library when start-up loaded it, and forgets the entry points.
void releaseShellLibrary();
