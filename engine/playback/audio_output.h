#pragma once
// The wave device as the engine uses it: open with retries, close, reset, pause, resume,
// the device-wide volume and the position. The ring of buffers is in output_ring.h, handing
// buffers over in output_write.h, the fade-out tail in output_tail.h.

#include <cstdint>

// Opens player.waveOut for 16-bit PCM of `channels` at `sampleRate`, with outputDone as the
// callback. Without the direct flag when that fails; a busy device (4) is tried again after
// 250 ms and after 500 ms more. Clears buffersDone. Returns 0 or the device's error.
uint32_t openOutput(uint32_t device, uint32_t channels, uint32_t sampleRate);

// Closes the device (reset and closed again when buffers were still queued); 0 or the error.
uint32_t closeOutput();

// Stops the device and marks every buffer free; 1 when no ring exists, else 0.
uint32_t resetOutput();

// Pause or restart the open device; 1 when no ring exists, else 0. Resuming refreshes the
// volume.
uint32_t pauseOutput();
uint32_t resumeOutput();

// Sets the device-wide volume of device 0: with `indexed` a step 0..63 (87 above), else the
// raw volume word (low half left, high half right). Returns 0 or the device's error.
uint32_t setVolume(uint32_t value, uint32_t indexed);

// The device-wide volume word.
uint32_t getVolume();

// The word a volume step 0..63 stands for: (step + 1) x 1024 in both halves, 0xFFFF for 63.
uint32_t volumeWordForStep(uint32_t step);

// Bytes played, as the device counts them; 0 while the device is closed.
uint32_t outputPosition();

// 1 while the device is open.
uint32_t outputOpen();
