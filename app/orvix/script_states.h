#pragma once
// The player's own states that a script waits for with "waitfor" (platform/host/common/script.h):
//   playing   playback is on, not paused, and the player thread is in a track
//   stopped   playback is off and the player thread has left its track (a stop is carried out)
//   frame N   playback is on and the frame being heard is frame N or later
//   idle      as stopped; the runner adds that every thread with windows is idle

// Hands the states to the script runner; called before the host starts the script.
void addPlayerScriptStates();
