// orvix-play [--audio BACKEND] [--seek FRAME] [--eq-preset N] [--gain L,R] FILE...
// Plays MPEG audio Layer III files through the engine's playback session, without a window.

#include <cstdio>
#include <string>

#include "tools/orvix-play/play_files.h"

int main(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!parsePlayOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "orvix-play: %s\n", error.c_str());
        std::fprintf(stderr,
                     "usage: orvix-play [--audio sdl|null|wav:FILE|wav-fast:FILE] [--seek FRAME] [--eq-preset N]"
                     " [--gain L,R] FILE...\n");
        return 2;
    }
    return playFiles(options, stdout, stderr);
}
