#pragma once
// The program's one SDL audio device. The wave-out output (sdl_output.h) plays its stream
// through it at the stream's format, and the window's beeps are mixed in; while no stream
// plays, a beep opens it at the beep's own format. SDL's audio thread pulls the stream, applies
// the device volume, plays silence when the stream is paused or has run dry, and adds what is
// left of the beeps.

#include <string>

#include "platform/audio/device.h"

namespace platform {

enum class SdlStreamStart {
    Playing,
    NoAudio,       // SDL's audio would not start: no sound server or card answers
    DeviceRefused  // the audio device would not open for the stream's format
};

// Plays `device`'s stream, (re)opening the SDL device at its format; unless Playing, SDL's
// reason (one line) is in *sdlText.
SdlStreamStart startSdlStream(audio::Device& device, std::string* sdlText);

// Lets what `device`'s stream handed on play out (unless a pause or reset dropped it), then
// closes the SDL device; no callback runs once it returns.
void stopSdlStream(audio::Device& device);

// A short tone, when an audio device can be had.
void sdlBeep();

// Closes the device if only beeps hold it (the window is closing).
void closeSdlBeeps();

}  // namespace platform
