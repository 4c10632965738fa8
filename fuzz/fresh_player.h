#pragma once
// The engine's state record as start-up leaves it, for each input of a fuzz target.

#include <new>

#include "engine/player_state.h"
#include "platform/kernel/time.h"

namespace fuzz {

inline void freshPlayer() {
    player.~PlayerState();
    new (&player) PlayerState{};
    player.fileHandle = INVALID_HANDLE_VALUE;
    player.mappingThreshold = 0x600000;
    player.panelOptions = 0x800;  // the leading ID3v2 tag is copied as well
    platform::setTimeScale(1000);  // a retry's pause is not waited out
}

}  // namespace fuzz
