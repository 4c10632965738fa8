#include "ui/input/stylus_input.h"

#include "engine/playback/transport_command.h"
#include "engine/player_state.h"
#include "platform/kernel/time.h"
#include "platform/user/focus.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "ui/file_page/file_page_input.h"
#include "ui/input/tab_action.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int tabRowTop = 1, tabRowBottom = 165;
constexpr int transportZoneTop = 171, transportZoneBottom = 319;
constexpr int buttonTop = 290;
constexpr int sharedZoneFrom = 103, sharedZoneTo = 169, sharedZoneAt = 115;
constexpr int closeWidenLeft = 6, closeWidenRight = 4;
constexpr int tabCount = elementSipCell + 1;

bool onTab(int i, int x, int y) {
    const PanelElement& e = panelElements[i];
    int left = e.left, right = e.left + e.width;
    if (i == elementClose) {
        left -= closeWidenLeft;
        right += closeWidenRight;
    }
    return y >= e.top && y <= e.top + e.height && x >= left && x <= right;
}

int tabAt(int x, int y) {
    for (int i = 0; i < tabCount; ++i) {
        if (onTab(i, x, y)) return i;
    }
    return -1;
}

int buttonAt(int x, int y) {
    if (y < buttonTop || y > transportZoneBottom) return -1;
    if (x >= sharedZoneFrom && x <= sharedZoneTo) x = sharedZoneAt;
    for (int k = 0; k < TRANSPORT_BUTTONS; ++k) {
        if (x >= transportButtonWidth * k + 1 && x <= transportButtonWidth * k + transportButtonWidth - 1) return k;
    }
    return -1;
}

void releaseTabs() {
    for (int i = 0; i < tabCount; ++i) {
        if (ui.tabPressedMask & (1u << i)) drawElements(nullptr, i, 1, 0);
    }
    ui.tabPressedMask = 0;
}

void releaseButtons() {
    for (int k = 0; k < TRANSPORT_BUTTONS; ++k) {
        if (ui.transportPressedMask & (1u << k)) drawTransport(nullptr, k, 1, 0);
    }
    ui.transportPressedMask = 0;
}

// A stylus-down outside every element: the keyboard goes back to the panel.
void missed(UINT message) {
    if (message == WM_LBUTTONDOWN) SetFocus(ui.mainWindow);
}

void tabRow(HWND window, UINT message, int x, int y) {
    int i = tabAt(x, y);
    if (i < 0) {
        releaseTabs();
        missed(message);
        return;
    }
    if (message == WM_MOUSEMOVE) return;
    if (message == WM_LBUTTONDOWN) {
        ui.tabDownElement = static_cast<uint32_t>(i);
        ui.tabPressedMask |= 1u << i;
        if (i == elementSipCell) {
            tabAction(window, ui.panelDC, static_cast<uint32_t>(i), x, y);
        } else {
            drawElements(nullptr, i, 1, 1);
        }
        return;
    }
    // Only a lift over the tab that was pressed acts.
    if (ui.tabDownElement == static_cast<uint32_t>(i) && i != elementSipCell) {
        tabAction(window, ui.panelDC, static_cast<uint32_t>(i), x, y);
    }
    ui.tabDownElement = noTabDown;
    ui.tabPressedMask &= ~(1u << i);
    if (i != elementSipCell) drawElements(nullptr, i, 1, 0);
}

void transportRow(HWND window, UINT message, int x, int y) {
    int k = buttonAt(x, y);
    if (k < 0) {
        releaseButtons();
        missed(message);
        return;
    }
    if (message == WM_MOUSEMOVE) return;
    int code = k;
    if (k == transportPlay || k == transportPause) code = player.playing ? transportPause : transportPlay;
    if (message == WM_LBUTTONDOWN) {
        ui.transportPressedMask |= 1u << code;
        if (code == static_cast<int>(commandFastForward) && player.playing && !player.paused) player.fastScan = 1;
        drawTransport(nullptr, code, 1, ui.transportPressedMask);
        return;
    }
    // The command is taken where the stylus is lifted, whichever button it went down on.
    player.engineStatus = 0;
    transportCommand(window, ui.panelDC, static_cast<uint32_t>(code));
    ui.transportPressedMask |= 1u << code;
    releaseButtons();
}

}  // namespace

LRESULT stylusInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
    // Armed, the ID page loses its title line and gains its readouts: the page is painted
    // anew, so that no part of the title stays behind and every readout ("kbps" too) is drawn.
    if (!ui.panelArmed && ui.panelPage == pageId && !ui.filePageShown) InvalidateRect(window, &PAGE_AREA, TRUE);
    ui.panelArmed = 1;
    // The fast scan lasts while its button is held: a lift anywhere ends it, also one that
    // ends outside the transport row.
    if (message == WM_LBUTTONUP) player.fastScan = 0;
    int x = LOWORD(static_cast<uintptr_t>(lParam));
    int y = HIWORD(static_cast<uintptr_t>(lParam));
    if (ui.filePageShown) return filePageStylus(window, message, x, y);
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP && message != WM_MOUSEMOVE) return 0;
    if (y >= tabRowTop && y <= tabRowBottom) {
        tabRow(window, message, x, y);
    } else if (y >= transportZoneTop && y <= transportZoneBottom) {
        transportRow(window, message, x, y);
    } else {
        missed(message);
    }
    return 0;
}

void tapStylus(HWND window, int x, int y, DWORD holdMs) {
    LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    stylusInput(window, WM_LBUTTONDOWN, 0, at);
    Sleep(holdMs);
    stylusInput(window, WM_LBUTTONUP, 0, at);
}
