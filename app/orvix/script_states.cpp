/*
 * Gives the script runner named tests of playback progress; each reads the shared player state
 * when called and changes nothing.
 */
#include "app/orvix/script_states.h"

#include "engine/player_state.h"
#include "platform/host/common/script.h"

namespace {

bool playing(uint32_t) { return player.playing && !player.paused && player.playerEntryState == ENTRY_STARTED; }

bool stopped(uint32_t) { return !player.playing && !player.stopping && player.playerEntryState == 0; }

// Frame 0 is reached as soon as playback is on.
bool atFrame(uint32_t frame) { return player.playing && player.playingFrame >= frame; }

}  // namespace

void addPlayerScriptStates() {
    platform::setScriptStates({{"playing", false, playing},
                               {"stopped", false, stopped},
                               {"frame", true, atFrame},
                               {"idle", false, stopped}});
}
