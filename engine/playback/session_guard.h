#pragma once
// The playback session under the fault guard, and what the player thread does when a session
// faults.

#include <cstdint>

// Runs runSession at `decodePriority` under the fault guard. Returns true with the session's
// result in *result; or false when the session faulted. Then the fault has been handled: kept
// in `lastException` while it is dealt with, shown on both status bars (2001 ms),
// `engineStatus` 4141, the session ended with the exception code, counted in
// `exceptionCount`, logged with the current path; playback is on again after a 2-second pause
// and `nextStep` is 1 when it was 0, so that the next entry follows.
bool runGuardedSession(uint32_t* result);
