#pragma once
// One copy of the player at a time.

#include <cstdint>

#include "platform/types.h"

inline constexpr char16_t SINGLE_INSTANCE_MUTEX[] = u"Tessaly.Orvix.Player";

// Takes the player's named mutex (held for the life of the process; one per device root, so
// players on other roots do not count). When another copy holds
// it, that copy's window is brought to the front and the result is 1; a copy still on its way
// out (the name is taken but no window answers) is waited for, up to ten times 100 ms, and
// then this start beeps and gives up with 1 as well. Returns 0 when this copy may run, 1 when
// it must not, or the platform error of the mutex.
uint32_t claimSingleInstance();
