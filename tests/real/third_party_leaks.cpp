// The sound server's and the X display's client libraries (and SDL's drivers for them) keep some
// allocations until the process ends; the leak checker of the sanitizer builds leaves those to
// them. useTestServers() hands the same list to the programs the tests start.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libSDL2\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n";
}
