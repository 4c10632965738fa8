/*
 * Turns a button code into changes of the shared player state, and calls the output device
 * directly for play and pause. Only play looks at the player thread and creates it when needed. A
 * refused or unknown command still redraws the buttons, while an empty list returns before that.
 */
#include "engine/playback/transport_command.h"

#include <algorithm>

#include "engine/notify.h"
#include "engine/playback/audio_output.h"
#include "engine/playback/player_thread.h"
#include "engine/player_hooks.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"

namespace {

// Before looking at a thread that may just be ending, give it a moment.
constexpr DWORD settleFirstMs = 10, settleThenMs = 32;

// The handle stays set after the thread has ended, so the exit code decides.
bool playerThreadAlive() {
    DWORD exitCode = 0;
    return player.playerThread != nullptr && GetExitCodeThread(player.playerThread, &exitCode) &&
           exitCode == STILL_ACTIVE;
}

void ensurePlayerThread() {
    if (!player.playing) {
        Sleep(settleFirstMs);
        Sleep(settleThenMs);
    }
    if (playerThreadAlive()) return;
    // The ended thread's handle would leak if it were overwritten unclosed.
    if (player.playerThread != nullptr) CloseHandle(player.playerThread);
    player.playerThread = CreateThread(nullptr, 0, playerThreadMain, nullptr, 0, nullptr);
    if (player.playerThread == nullptr) {
        player.engineStatus = static_cast<int32_t>(lastErrorOr(resultNoMemory));
        return;
    }
    player.playerThreadStarts += 1;
    player.engineStatus = engineRestarted;
    playerHooks().logPlayerRestart();
}

// Previous and next: refused while paused, so that a paused entry is not lost by accident.
void moveTo(int32_t step) {
    if (player.paused) {
        notifyStreamError();
        return;
    }
    playerHooks().stopPlayback();
    player.nextStep = step;
    // Set after `stopPlayback`, which switches playback off.
    player.playing = 1;
}

void skipBack() {
    if (!player.playing || player.paused || player.seekState != seekNone) return;
    // Frame 1000 gives 810; frame 100 gives -90, raised to 0. The target is written before the
    // request because the session reads it on seeing `seekRequested`. As it lies behind, the
    // session restarts the stream and skips forward to it.
    player.seekTarget = std::max(static_cast<int32_t>(player.frameCounter) - skipBackFrames, 0);
    player.seekState = seekRequested;
}

// `stopping` holds the player thread back until the device runs again.
void play() {
    ensurePlayerThread();
    player.stopping = 1;
    player.playing = 1;
    player.paused = 0;
    resumeOutput();
    player.stopping = 0;
}

void pauseOrResume() {
    // While stopped, this resumes the device but leaves `playing` at 0.
    if (player.paused || !player.playing) {
        player.paused = 0;
        resumeOutput();
    } else {
        player.paused = 1;
        pauseOutput();
    }
}

void stop() {
    // Tested before `stopPlayback` clears `playing`; when already stopped, `nextStep` and
    // `stopAfterTrack` stay as they are.
    if (player.playing) {
        player.nextStep = 0;
        player.stopAfterTrack = 1;
    }
    playerHooks().stopPlayback();
    playerHooks().restorePowerTimeout();
}

}  // namespace

uint32_t transportCommand(HWND__*, HDC__* dc, uint32_t command) {
    if (player.listCount == 0) return 0;
    switch (command) {
        case commandPrevious: moveTo(-1); break;
        case commandSkipBack: skipBack(); break;
        case commandPlay: play(); break;
        case commandPause: pauseOrResume(); break;
        case commandStop: stop(); break;
        case commandNext: moveTo(1); break;
        default: break;  // fast forward acted while its button was held
    }
    playerHooks().redrawTransport(dc);
    return 0;
}
