#pragma once
// The machine's own sound output, the "sdl" choice of audio_backend.h. It lives above this
// layer, beside the window that shares its one audio device, so the program hands it down at
// start (platform::useSdlSound); until then the "sdl" choice falls back to the null device.

#include <memory>
#include <string>

#include "platform/audio/device.h"

namespace platform::audio {

// Starts pulling `device`; null with *error set to what a user needs to know (no sound server,
// a busy device, a refused format, ...) when it cannot play.
using OutputOpener = std::unique_ptr<Puller> (*)(Device& device, std::string* error);

// The output the "sdl" choice opens from now on.
void setMachineOutput(OutputOpener open);

}  // namespace platform::audio
