#pragma once
// Wave-out's "sdl" choice: a device's stream played through the program's one SDL audio device
// (sdl_sound.h). Destroying the output lets the sound already pulled play out before the SDL
// device closes (unless a pause or reset dropped it).

#include <string>

#include "platform/audio/waveout.h"

namespace platform {

// Hands this output down to the audio layer as its "sdl" choice; the programs call it at start.
void useSdlSound();

// The reason an SDL device of `format` did not open, from SDL's own text, followed by it.
std::string sdlOpenFailure(const std::string& sdlText, const WAVEFORMATEX& format);

}  // namespace platform
