#pragma once
// The engine's state record as start-up leaves it, for each input of a fuzz target.

#include "engine/panel_options.h"
#include "engine/player_state.h"
#include "platform/kernel/time.h"

namespace fuzz {

inline void freshPlayer() {
    resetPlayerState();
    player.panelOptions = optionKeepId3Tag;  // the leading ID3v2 tag is copied as well
    platform::setTimeScale(1000);  // a retry's pause is not waited out
}

}  // namespace fuzz
