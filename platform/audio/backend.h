#pragma once
// Inside the audio layer: how a newly opened device is attached to the chosen backend.

#include "platform/audio/device.h"

namespace platform::audio {

// Gives a device that is about to start its pace, its WAV file or its SDL output, as the
// current choice says (sdl falling back to null with a warning). Returns MMSYSERR_NOERROR,
// or MMSYSERR_ERROR with the reason on stderr when the WAV file cannot be written.
MMRESULT attachBackend(Device& device);

// The open device has closed: the backend's name is the selected one again.
void backendDetached();

void countUnderrun();
void countRecordingFailure();

// The calling thread becomes a batch job: it need not run the moment it wakes. Should the
// system refuse, the thread stays as it was.
void runAsBatch();

}  // namespace platform::audio
