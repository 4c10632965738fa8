#pragma once
// The engine's upward calls for panel tests that run without a play list or a player thread:
// the panel's own stop request and transport row; the play list has nothing to offer and the
// rest does nothing.

#include "engine/player_hooks.h"
#include "ui/input/stop_playback.h"
#include "ui/window/player_notify.h"

namespace ui_test {

inline void installPanelHooks() {
    PlayerHooks hooks{};
    hooks.chooseNextEntry = [](int32_t) { return int32_t{-1}; };
    hooks.copyEntryPath = [](uint32_t, WCHAR*, uint32_t, uint32_t*) { return uint32_t{87}; };
    hooks.orderReloadPending = [] { return uint32_t{0}; };
    hooks.clearListPosition = [] {};
    hooks.showNameCaption = [](const WCHAR*) {};
    hooks.restoreNameCaption = [] {};
    hooks.redrawTransport = redrawTransportRow;
    hooks.stopPlayback = [] { stopPlayback(); };
    hooks.raisePowerTimeout = [] {};
    hooks.restorePowerTimeout = [] {};
    hooks.logPlayerException = [](const FaultCapture&, uint32_t, const WCHAR*) {};
    hooks.logPlayerRestart = [] {};
    setPlayerHooks(hooks);
}

}  // namespace ui_test
