#include "ui/window/panel_timers.h"

#include "engine/player_state.h"
#include "platform/user/system.h"
#include "ui/panel/readouts.h"
#include "ui/panel/status_bars.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"
#include "ui/window/player_notify.h"

namespace {

constexpr uint32_t idleResetEvery = 8;  // ticks: about 7.8 s
constexpr uint32_t powerReadEvery = 2;
constexpr uint32_t ticksBeforeReadouts = 4;

void tick(HWND window) {
    ui.tickCount += 1;
    if (player.playing && ui.tickCount % idleResetEvery == 0) SystemIdleTimerReset();
    if (ui.tickCount % powerReadEvery == 0) setDisplayPower(displayReadRequest);
    if (ui.panelPage == pageId && !ui.displayOff && ui.windowActive && ui.panelArmed &&
        ui.tickCount >= ticksBeforeReadouts) {
        drawReadouts(window, nullptr);
    }
}

}  // namespace

LRESULT onTimer(HWND window, UINT, WPARAM wParam, LPARAM) {
    // A status bar's timer ends its lit time: the private code of the same number puts it out.
    if (wParam == centreBarTimer || wParam == sideBarTimer) return onPlayerNotify(window, wParam, 0);
    if (wParam == tickTimer) tick(window);
    return 0;
}
