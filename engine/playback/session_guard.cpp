/*
 * Runs one playback session and turns a fault in it into a normal return, so that the calling
 * thread can go on to another entry. The guard leaves the fault in `player.lastException`, from
 * which the recovery takes the code that ends the session, the counters and the log record before
 * clearing it. Recovery runs on the calling thread, which therefore sleeps through the pause.
 */
#include "engine/playback/session_guard.h"

#include "engine/notify.h"
#include "engine/playback/session.h"
#include "engine/player_hooks.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "platform/kernel/fault_guard.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"

namespace {

constexpr DWORD faultShownMs = 2001;
constexpr DWORD faultPauseMs = 2000;

DWORD sessionRoutine(void*) { return runSession(); }

// The session faulted: its remaining work was abandoned, so what it held is released here, and
// playback goes on with the next entry after a pause.
void recoverFromFault() {
    const PlayerHooks& hooks = playerHooks();
    const EXCEPTION_RECORD& record = player.lastException.record;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    player.engineStatus = engineCaughtException;
    notifyMainWindow(centreBar, barLit(faultShownMs));
    notifyMainWindow(sideBars, barLit(faultShownMs));

    player.seekState = seekNone;
    player.playing = 0;
    player.paused = 0;
    player.closeDeviceAfter = 1;
    // An exception code of 0 would read as success, so 1 is passed instead.
    endSession(record.ExceptionCode != 0 ? record.ExceptionCode : 1);

    hooks.redrawTransport(nullptr);
    player.exceptionCount.count += 1;
    player.exceptionCount.code = record.ExceptionCode;
    player.exceptionCount.flags = record.ExceptionFlags;
    player.exceptionCount.address = record.ExceptionAddress;
    hooks.logPlayerException(player.lastException, player.exceptionCount.count, player.currentPath.acquire());

    // `record` refers into this capture, so clear it only after the counting and logging above.
    player.lastException = FaultCapture{};
    player.playing = 1;
    hooks.redrawTransport(nullptr);
    Sleep(faultPauseMs);
    // A step chosen during the pause, such as -1 from Previous, is kept.
    if (player.nextStep == 0) player.nextStep = 1;
}

}  // namespace

bool runGuardedSession(uint32_t* result) {
    SetThreadPriority(GetCurrentThread(), player.decodePriority);
    DWORD sessionResult = 0;
    if (runGuarded(sessionRoutine, nullptr, &sessionResult, &player.lastException)) {
        *result = sessionResult;
        return true;
    }
    recoverFromFault();
    return false;
}
