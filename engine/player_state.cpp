/*
 * Resets the global record in place, so pointers to it keep their value; handles and raw memory it
 * names are not released first.
 */
#include "engine/player_state.h"

#include <new>

#include "platform/kernel/threads.h"

PlayerState player{};

void primePlayerState() {
    player.fileHandle = INVALID_HANDLE_VALUE;
    player.normalPriority = THREAD_PRIORITY_NORMAL;
    player.decodePriority = THREAD_PRIORITY_ABOVE_NORMAL;
    player.mappingThreshold = defaultMappingThreshold;
}

void resetPlayerState() {
    player.~PlayerState();
    new (&player) PlayerState{};
    primePlayerState();
}
