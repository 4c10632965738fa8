#pragma once
// The transport commands of the user interface. They steer the player thread only by writing
// state fields; the thread and the session poll them.

#include <cstdint>

struct HWND__;
struct HDC__;

// Commands (the transport buttons' codes; 2, fast forward, acts while its button is held and
// has no command of its own).
inline constexpr uint32_t commandPrevious = 0;
inline constexpr uint32_t commandSkipBack = 1;
inline constexpr uint32_t commandFastForward = 2;
inline constexpr uint32_t commandPlay = 3;
inline constexpr uint32_t commandPause = 4;  // pause, or resume while paused
inline constexpr uint32_t commandStop = 5;
inline constexpr uint32_t commandNext = 6;

// Frames a skip back goes back (about five seconds at 44.1 kHz).
inline constexpr int32_t skipBackFrames = 190;

// Runs `command` on the user-interface thread; `dc` is where the transport buttons are
// redrawn afterwards (null: the panel's DC). With an empty play list nothing happens.
//   previous / next: refused with the stream-error notification while paused; otherwise a stop,
//     `nextStep` -1 / 1 and playback on, so that the player thread moves to that entry.
//   skip back: while playing and not paused, with no seek pending, a seek 190 frames back
//     (not before frame 0).
//   play: makes sure the player thread is alive (created again when it has ended, with
//     `engineStatus` 4041 and the log's restart record, or the platform error), then playback
//     on and not paused, the device restarted.
//   pause: pauses a playing device, or resumes a paused (or stopped) one.
//   stop: when playing, the entry is kept (`nextStep` 0, `stopAfterTrack`); then a stop and the
//     battery time-out given back.
// Returns 0.
uint32_t transportCommand(HWND__* window, HDC__* dc, uint32_t command);
