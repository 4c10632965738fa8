#pragma once
// What the player thread and the transport commands need from the layers above the engine:
// the play list, the panel, the battery idle time-out and the log. The engine calls up only
// through this table; start-up fills it (shell/startup/player_connection.h) before the player thread
// is created, and every entry must be set.

#include <cstddef>
#include <cstdint>

#include "platform/kernel/fault_guard.h"
#include "platform/types.h"

struct HDC__;

// Shorter names of the file being played keep the product caption.
inline constexpr size_t shortestCaptionName = 5;

struct PlayerHooks {
    // The play list, asked from the player thread.
    // The index of the entry to play next in `direction` (1 on, -1 back, 0 stay); -1 for none.
    int32_t (*chooseNextEntry)(int32_t direction);
    // Copies the full path of entry `index` with its terminator into `out` (`capacity`
    // characters) and gives where its file name starts: 0, or nonzero when there is no such
    // entry or the path does not fit.
    uint32_t (*copyEntryPath)(uint32_t index, WCHAR* out, uint32_t capacity, uint32_t* nameOffset);
    // Nonzero while the chooser is to take up its position from the row the user picked.
    uint32_t (*orderReloadPending)();
    // Forgets where the chooser stands, so that the next choice starts at the top.
    void (*clearListPosition)();

    // The panel. Callable from either thread: off the user-interface thread the drawing is
    // handed to it.
    // The name column's caption: the name of the file being played (one of at least
    // shortestCaptionName characters), or the product caption.
    void (*showNameCaption)(const WCHAR* name);
    void (*restoreNameCaption)();
    // Draws the transport buttons on `dc` (null: the panel's own DC).
    void (*redrawTransport)(HDC__* dc);
    // The stop request: playback off, the session told to end at its next frame.
    void (*stopPlayback)();

    // The battery idle time-out: raised while entries play, given back by a stop.
    void (*raisePowerTimeout)();
    void (*restorePowerTimeout)();

    // The log's records of the player thread: a fault caught in a session (its `count`-th,
    // while `path` played) and the thread's re-creation.
    void (*logPlayerException)(const FaultCapture& fault, uint32_t count, const WCHAR* path);
    void (*logPlayerRestart)();
};

// Installs the table (copied). Call it while no player thread runs.
void setPlayerHooks(const PlayerHooks& hooks);

// The installed table.
const PlayerHooks& playerHooks();
