#pragma once
// Choosing and starting the host at program start. The program passes its command line through
// takeHostOption, then calls startHost before it makes windows and stopHost after its loop:
//   --headless          no window (for tests and scripts); the default is the SDL window
//   --scale N           SDL window size factor, 1..8 (default 2), nearest-neighbour scaling
//   --script FILE       run a script (see script.h) with either host
//   --time-scale N      headless only: platform time runs N times faster (1..1000)
//   --oem TEXT          the OEM information string (SystemParametersInfoW, SPI_GETOEMINFO)
//   --resources DIR     where the numbered PNG resources are

#include <string>

namespace platform {

struct HostOptions {
    bool headless = false;
    unsigned scale = 2;
    unsigned timeScale = 1;
    std::string script;
    std::string oemInfo;  // UTF-8; empty keeps the default
    std::string resources;
};

enum class OptionResult { NotMine, Taken, Bad };

// Looks at argv[i]: a host option (with its value, which advances i) is taken into `options`;
// a bad or missing value gives Bad with a message in `error`.
OptionResult takeHostOption(int argc, char** argv, int& i, HostOptions& options, std::string& error);

// Applies the options, installs the machine's shell library and its sound (the SDL output as
// the audio layer's "sdl" choice), and starts the host (and the script, when one is given).
// From then on SIGTERM and SIGINT close the main window (close_on_signal.h). False with a
// message when the SDL window cannot be opened or the script cannot be read.
bool startHost(const HostOptions& options, std::string& error);

// Ends the host: waits for the script and closes the SDL window. False with the script's error
// when it failed.
bool stopHost(std::string& error);

}  // namespace platform
