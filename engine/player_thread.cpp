#include "engine/player_thread.h"

#include "engine/player_state.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/time.h"

namespace {

constexpr DWORD idlePollMs = 600;
constexpr DWORD stopPollMs = 10;

// Waits until playback is switched on; false when the thread is to end instead.
bool waitUntilPlaying() {
    for (;;) {
        player.playerEntryState = 0;
        if (player.shutdownRequested) {
            if (player.bufferDoneEvent) SetEvent(player.bufferDoneEvent);
            return false;
        }
        if (player.playing) break;
        Sleep(idlePollMs);
        player.buffersDone = 0;
    }
    while (player.stopping) Sleep(stopPollMs);
    return true;
}

}  // namespace

DWORD playerThreadMain(LPVOID) {
    while (waitUntilPlaying()) {
        // Entries are not played from here yet: look again in a while rather than spin.
        Sleep(idlePollMs);
    }
    return 0;
}
