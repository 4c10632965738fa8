#pragma once
// The desktop installer: copies the shipped files under the program-files folder and starts
// the application manager on the package's description file.

// Runs the installer once from the folder that holds the shipped files (the current directory)
// and returns the exit status: 0 when the manager was started, 1 otherwise.
int runZusetup();
