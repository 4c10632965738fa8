#pragma once
// The shell library "aygshell.dll" as a program finds it: installed on this machine with the
// entry points SHFullScreen and SHRecognizeGesture, for LoadLibraryW and GetProcAddressW.

namespace platform {

// Installs the library (the host does this at start); it stays unloaded until a program loads it.
void installShellLibrary();

}  // namespace platform
