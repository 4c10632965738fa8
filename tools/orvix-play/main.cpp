// orvix-play [--audio BACKEND] [--seek FRAME] [--eq-preset N] [--gain L,R] FILE...
// Plays MPEG audio Layer III files through the engine's playback session, without a window.

#include <sched.h>

#include <cstdio>
#include <string>

#include "tools/orvix-play/play_files.h"

namespace {

// Playing into a file as fast as it goes is a batch job: none of its threads need the
// processor the moment they wake. Threads created later (the sound device's) inherit this,
// so on a single or busy core the player fills its ring and the device drains it in runs
// instead of a thread switch per buffer. Should the system refuse, nothing changes.
void runAsBatchFor(const std::string& audio) {
    if (audio.rfind("wav-fast:", 0) != 0) return;
    sched_param param{};
    sched_setscheduler(0, SCHED_BATCH, &param);
}

}  // namespace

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
    runAsBatchFor(options.audio);
    return playFiles(options, stdout, stderr);
}
