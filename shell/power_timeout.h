#pragma once
// The platform's battery idle time-out, raised while entries play so that the hand-held does
// not switch itself off, and given back when playback stops and at the close.

#include <cstdint>

inline constexpr uint32_t playbackPowerTimeoutS = 7200;

// Sets the battery idle time-out to 7200 seconds; `powerTimeoutChanged` = 7200 when it was set.
void raisePowerTimeout();

// Only while `powerTimeoutChanged` is set and the time-out found at start-up
// (`savedPowerTimeout`) is known: sets it back, and clears `powerTimeoutChanged` when that
// succeeded.
void restorePowerTimeout();
