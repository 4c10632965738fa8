#pragma once
// The command line of the player program: the host's options, where the device's files come
// from, the settings file and the sound, and after "--" the program's own command line.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/host.h"

struct PlayerOptions {
    platform::HostOptions host;
    std::string root;                // the device root; empty for the default
    std::vector<std::string> cards;  // "NAME=DIR", in order
    std::string network;
    std::string registry;
    std::u16string commandLine;      // what follows "--", words joined by blanks
    bool help = false;
    bool startupTime = false;
};

// Reads argv into `options`. False with a one-line reason in `error` for an unknown option, a
// missing value, a card or network folder that does not exist, a settings file that is not a
// regular file, or a sound choice the audio layer does not know (a good one is chosen right
// away).
bool parsePlayerOptions(int argc, char** argv, PlayerOptions* options, std::string* error);

// Sets up the device: the root (made, with the program's folder, when missing), the cards or,
// when none is given, the user's music folder as "Storage Card" when it exists, the network
// folder and the settings file. False with a reason when the root cannot be made.
bool applyPlayerOptions(const PlayerOptions& options, std::string* error);

void printUsage(FILE* to);
