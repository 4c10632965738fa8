/*
 * Moves the panel between full screen and the area below the task bar, keeping ui.fullScreen, the
 * shell's bars and the window's size and stacking in step. Activation messages choose the place in
 * onActivate, onHelp always takes the windowed one, and setFullScreen switches according to where
 * the window sits. On the way to full screen the bars are hidden before the window is enlarged
 * over their area.
 */
#include "ui/screen/panel_activation.h"

#include "platform/kernel/time.h"
#include "platform/shell/full_screen.h"
#include "platform/user/focus.h"
#include "platform/user/messages.h"
#include "platform/user/window_pos.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"

namespace {

constexpr DWORD hideBars = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON;
constexpr DWORD showBars = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;


}  // namespace

LRESULT onActivate(HWND window, UINT, WPARAM wParam, LPARAM) {
    // Only the low word holds the activation state; the high word tells whether the window is
    // minimized.
    WORD state = LOWORD(wParam);
    if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        ui.windowActive = 1;
        setDisplayPower(displayOnRequest);
        SetForegroundWindow(ui.mainWindow);
        ui.fullScreen = 1;
        shellFullScreen(window, hideBars);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SWP_SHOWWINDOW);
        ui.activatedAt = GetTickCount();
    } else if (state == WA_INACTIVE) {
        ui.windowActive = 0;
        // This call also puts the panel at full screen and sets ui.fullScreen, so the placing, the
        // flag and the bars below must come after it, or the inactive window would stay in front.
        setDisplayPower(displayOnRequest);
        SetWindowPos(window, HWND_NOTOPMOST, 0, TASK_BAR_HEIGHT, SCREEN_WIDTH, inactiveHeight, SWP_NOACTIVATE);
        ui.fullScreen = 0;
        shellFullScreen(window, showBars);
    }
    return NOT_HANDLED;
}

LRESULT onHelp(HWND window, UINT, WPARAM, LPARAM) {
    ui.fullScreen = 0;
    shellFullScreen(window, SHFS_SHOWTASKBAR);
    SetWindowPos(window, HWND_TOP, 0, TASK_BAR_HEIGHT, SCREEN_WIDTH, windowedHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ui.sipAutoOff = 1;
    return 0;
}

void setFullScreen(HWND window) {
    // The window's real position decides, not ui.fullScreen. If the rectangle cannot be read, top
    // stays 0 and the window goes below the task bar.
    RECT placed{};
    GetWindowRect(window, &placed);
    if (placed.top != 0) {
        ui.fullScreen = 1;
        shellFullScreen(window, hideBars);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ui.fullScreen = 0;
        // Asks for the task bar alone, as onHelp does, whereas deactivation also brings back the
        // input panel button and the start icon.
        shellFullScreen(window, SHFS_SHOWTASKBAR);
        SetWindowPos(window, HWND_NOTOPMOST, 0, TASK_BAR_HEIGHT, SCREEN_WIDTH, windowedHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    refocusEqualizerPage();
}
