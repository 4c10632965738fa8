/*
 * Switches the display through driver escapes and then arranges the panel window to suit. A
 * request first passes afterQuickReversal, which may turn it into a forced switch-on; the state is
 * then read, changed where needed and recorded in ui.displayOff. Unless the panel is closing, an
 * off request ends by focusing the main window, and an on request by placing it at full screen,
 * even if the display was on already.
 */
#include "ui/screen/display_power.h"

#include "platform/gdi/escape.h"
#include "platform/kernel/time.h"
#include "platform/shell/full_screen.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/window_places.h"

namespace {

constexpr DWORD quickReversalFrom = 333, quickReversalTo = 1000;
constexpr uint32_t switchedOn = 99;

bool readPowerState(HDC dc, VIDEO_POWER_MANAGEMENT* record) {
    *record = {sizeof(VIDEO_POWER_MANAGEMENT), 0, 0};
    // ExtEscape returns more than 0 only on success; 0 means the escape is not supported and a
    // negative value an error.
    return ExtEscape(dc, GETPOWERMANAGEMENT, 0, nullptr, sizeof *record, reinterpret_cast<char*>(record)) > 0;
}

void setPowerState(HDC dc, ULONG state) {
    VIDEO_POWER_MANAGEMENT record{sizeof(VIDEO_POWER_MANAGEMENT), 0, state};
    ExtEscape(dc, SETPOWERMANAGEMENT, sizeof record, reinterpret_cast<const char*>(&record), 0, nullptr);
}

// Two opposite on/off requests in quick succession leave the display on.
uint32_t afterQuickReversal(uint32_t request) {
    // Reads and forced requests pass through without disturbing the time and kind of the last
    // on/off request.
    if (request != displayOffRequest && request != displayOnRequest) return request;
    DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms.
    DWORD since = now - ui.lastPowerRequestAt;
    // The upper bound rules out the initial 0xFFFFFFFF, so the first request has nothing to
    // oppose.
    bool opposite = ui.lastPowerRequest <= displayOnRequest && ui.lastPowerRequest != request;
    // Off at 10000 and on at 10500 are 500 ms apart and force the display on; at 10200 the on
    // request would stay an ordinary one.
    if (opposite && since >= quickReversalFrom && since <= quickReversalTo) request = displayForceOnRequest;
    ui.lastPowerRequestAt = now;
    // After a reversal this stores 666, which is above displayOnRequest, so the next request does
    // not count as opposite.
    ui.lastPowerRequest = request;
    return request;
}

}  // namespace

uint32_t setDisplayPower(uint32_t request) {
    request = afterQuickReversal(request);
    uint32_t result = 0;
    HDC screen = GetDC(nullptr);
    VIDEO_POWER_MANAGEMENT state{};
    bool known = readPowerState(screen, &state);
    if (request == displayForceOnRequest) {
        setPowerState(screen, VideoPowerOn);
        ui.displayOff = 0;
        result = switchedOn;
    } else {
        // A state that cannot be read counts as not off, so a plain on request then sends nothing
        // to the driver and returns 0.
        bool off = known && state.PowerState == VideoPowerOff;
        if (request == displayOffRequest) {
            setPowerState(screen, VideoPowerOff);
            ui.displayOff = 1;
        } else if (request == displayOnRequest && off) {
            setPowerState(screen, VideoPowerOn);
            ui.displayOff = 0;
            result = switchedOn;
        }
        // The driver's answer overrides the value assumed above, which stands only if the read
        // fails. For a read request this is the one place that updates displayOff.
        if (readPowerState(screen, &state)) ui.displayOff = state.PowerState == VideoPowerOff;
    }
    ReleaseDC(nullptr, screen);
    if (ui.closing) return result;

    if (request == displayOffRequest) {
        SetFocus(ui.mainWindow);
    } else if (request == displayOnRequest || request == displayForceOnRequest) {
        SetWindowPos(ui.mainWindow, HWND_NOTOPMOST, 0, TASK_BAR_HEIGHT, SCREEN_WIDTH, windowedHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ui.fullScreen = 1;
        shellFullScreen(ui.mainWindow, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
        SetWindowPos(ui.mainWindow, HWND_TOPMOST, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    return result;
}
