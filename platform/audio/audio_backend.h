#pragma once
// Where wave-out device 0 sends its sound. Chosen once at start (the --audio option), or by
// tests before they open the device.
//
//   sdl            the machine's sound (default), through the output the program handed down
//                  (machine_output.h); when no sound device opens, one line on stderr saying
//                  why ("orvix: no sound: ...") and the null device instead
//   null           consumes buffers at the pace of the platform clock and discards them
//   wav:FILE       writes exactly the PCM handed over into a WAV file, at the same pace
//   wav-fast:FILE  the same as fast as buffers come
//
// The WAV backends record the PCM before the device volume; sdl applies the volume.

#include <cstdint>
#include <string>

namespace platform {

// Takes effect at the next waveOutOpen. Returns 0, or 87 for a name it does not know or a
// wav backend without a file. A new choice makes the next open start its file afresh; later
// opens of the same format append to it, and a different format goes to FILE-2.wav, ...
uint32_t selectAudioBackend(const char* spec);

// "sdl", "null", "wav" or "wav-fast": what the open device plays into (after a fall-back),
// else what the next open will try.
std::string audioBackendName();

// Times an sdl device ran dry in the middle of the stream and played silence, since start.
uint32_t audioUnderruns();

// WAV files that lost audio since start because a write failed (a full disk): each was
// reported on stderr when it happened.
uint32_t audioRecordingFailures();

// Called on the thread that will write to the device, before it opens it. With wav-fast the
// thread is rendering offline and becomes a batch job (as the device's own thread is): woken
// by a returned buffer, it does not take the processor from the device, so on a single or
// busy core the device hands the whole queue back in one run and the writer refills it in
// one, instead of a thread switch there and back per buffer. With any other backend, or
// should the system refuse, nothing changes.
void prepareAudioWriter();

}  // namespace platform
