#pragma once
// The machine's sound through SDL2: SDL's audio thread pulls the device's queue, applies the
// device volume and plays silence when the queue has run dry. Destroying the output lets the
// sound already pulled play out before the SDL device closes (unless a pause or reset dropped it).

#include <memory>
#include <string>

#include "platform/audio/device.h"

namespace platform::audio {

// Starts pulling `device` through an SDL audio device of its format; null with *error set to
// what a user needs to know (no sound server, a busy device, a refused format, ...) when SDL
// cannot play.
std::unique_ptr<Puller> openSdlOutput(Device& device, std::string* error);

// The reason an SDL device of `format` did not open, from SDL's own text, followed by it.
std::string openFailure(const std::string& sdlText, const WAVEFORMATEX& format);

}  // namespace platform::audio
