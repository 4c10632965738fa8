#pragma once
// The machine's sound through SDL2: SDL's audio thread pulls the device's queue, applies the
// device volume and plays silence when the queue has run dry. Destroying the output lets the
// sound already pulled play out before the SDL device closes (unless a pause or reset dropped it).

#include <memory>
#include <string>

#include "platform/audio/device.h"

namespace platform::audio {

// Starts pulling `device` through an SDL audio device of its format; null with *error set
// when SDL has no sound device to offer.
std::unique_ptr<Puller> openSdlOutput(Device& device, std::string* error);

}  // namespace platform::audio
