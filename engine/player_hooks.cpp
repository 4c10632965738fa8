/*
 * Keeps one copied table; a reference from playerHooks() sees later installations.
 */
#include "engine/player_hooks.h"

namespace {
PlayerHooks installed{};
}

void setPlayerHooks(const PlayerHooks& hooks) { installed = hooks; }

const PlayerHooks& playerHooks() { return installed; }
