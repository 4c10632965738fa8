/*
 * Records which shell bars are shown and draws the task bar as a system window. SHFullScreen folds
 * the caller's flags into one shared record, then creates, shows or hides the window to match.
 * Painting goes through the window procedure, which reads the record back with shellBars and takes
 * its title from the program's main window. A mutex guards the record, and readers get a copy.
 */
#include "platform/shell/full_screen.h"

#include <mutex>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_pos.h"

namespace {

std::mutex barsLock;
platform::ShellBars bars;
HWND taskBar = nullptr;

void paintTaskBar(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, SCREEN_WIDTH, TASK_BAR_HEIGHT};
    HBRUSH bar = CreateSolidBrush(platform::systemHighlight);
    FillRect(dc, &all, bar);
    DeleteObject(bar);
    int textLeft = 6;
    if (platform::shellBars().startIcon) {
        // The start flag: four coloured squares.
        const COLORREF quarters[] = {RGB(224, 32, 32), RGB(32, 176, 32), RGB(32, 96, 224), RGB(240, 200, 0)};
        for (int i = 0; i < 4; ++i) {
            HBRUSH b = CreateSolidBrush(quarters[i]);
            // Squares are 6 pixels wide on a 7-pixel step, which leaves a 1-pixel gap. The last
            // one (i = 3) spans 13 to 19 both ways, so text starting at 26 clears the flag.
            RECT q{6 + (i % 2) * 7, 6 + (i / 2) * 7, 12 + (i % 2) * 7, 12 + (i / 2) * 7};
            FillRect(dc, &q, b);
            DeleteObject(b);
        }
        textLeft = 26;
    }
    WCHAR title[64] = {};
    if (HWND main = platform::mainWindow()) GetWindowTextW(main, title, 64);
    HGDIOBJ oldFont = platform::systemFont(true) ? SelectObject(dc, platform::systemFont(true)) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, platform::systemHighlightText);
    RECT text{textLeft, 0, SCREEN_WIDTH - 4, TASK_BAR_HEIGHT};
    DrawTextW(dc, title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT taskBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paintTaskBar(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Hide is tested last and wins when both bits are set: flags 0x0003 leave the task bar false.
void apply(DWORD flags, DWORD show, DWORD hide, bool& value) {
    if (flags & show) value = true;
    if (flags & hide) value = false;
}

}  // namespace

BOOL SHFullScreen(HWND window, DWORD flags) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool show = false;
    {
        std::lock_guard guard(barsLock);
        apply(flags, SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR, bars.taskBar);
        apply(flags, SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON, bars.startIcon);
        apply(flags, SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON, bars.sipButton);
        // Copied out so that the window calls below run without barsLock. paintTaskBar takes that
        // non-recursive mutex through shellBars, so a paint run from inside such a call would
        // deadlock.
        show = bars.taskBar;
    }
    if (!taskBar || !IsWindow(taskBar)) {
        // Hiding a bar that has no window creates nothing; the flags are already recorded for a
        // later call.
        if (!show) return TRUE;
        if (!platform::registerSystemClass(u"OrvixTaskBar", taskBarProcedure)) return FALSE;
        taskBar = platform::wm::createSystemWindow(u"OrvixTaskBar", RECT{0, 0, SCREEN_WIDTH, TASK_BAR_HEIGHT}, nullptr);
        return taskBar ? TRUE : FALSE;
    }
    SetWindowPos(taskBar, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // show is the recorded state, so a call that changes only the start icon still repaints a
    // visible bar.
    if (show) InvalidateRect(taskBar, nullptr, FALSE);
    return TRUE;
}

namespace platform {

ShellBars shellBars() {
    std::lock_guard guard(barsLock);
    return bars;
}

}  // namespace platform
