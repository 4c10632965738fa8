#include "ui/input/tab_action.h"

#include "engine/panel_options.h"
#include "engine/player_state.h"
#include "platform/kernel/beep.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/track_bars.h"
#include "ui/file_page/file_page.h"
#include "ui/input/stop_playback.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/readouts.h"
#include "ui/panel/status_bars.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/panel_activation.h"

namespace {

constexpr DWORD afterStopMs = 33;

// The first tap while playing only stops, so that a tap meant for the transport row does not
// end the program.
void closeTab() {
    if (GetTickCount() - ui.activatedAt <= closeGuardMs) return;
    bool wasPlaying = player.playing != 0;
    stopPlayback();
    if (wasPlaying) {
        Sleep(afterStopMs);
        return;
    }
    if (!(player.panelOptions & optionNoCloseBeep)) MessageBeep(0);
    PostMessageW(ui.mainWindow, WM_CLOSE, 0, 0);
}

void drawBarsAtRest(HDC dc) { drawStatusBars(dc, centreSegment | sideSegments, 0, 0); }

}  // namespace

uint32_t tabAction(HWND window, HDC dc, uint32_t code, int x, int) {
    switch (code) {
        case elementFullScreenTab: setFullScreen(window); return 0;
        case pageFile:
        case pageEqualizer:
        case pageId: return showPage(window, dc, code, x);
        case elementClose: closeTab(); return 0;
        case elementSipCell: ui.sipAutoOff = 1 - ui.sipAutoOff; return 0;
        default: return 0;
    }
}

uint32_t showPage(HWND window, HDC dc, uint32_t page, int x) {
    if (page != ui.panelPage) {
        // Leaving the EQUALIZER page hides its bars and gives the tab its label back.
        if (ui.panelPage == pageEqualizer) leaveEqualizerPage(dc, page);
        ui.panelPage = page;
        if (page == pageFile) showFilePage(window, false);
        if (page == pageEqualizer) showEqualizerPage();
        if (page == pageId) showVolumeControl(true);
        InvalidateRect(window, &PAGE_AREA, TRUE);
        drawBarsAtRest(dc);
        return 0;
    }
    if (page == pageEqualizer) selectPresetAt(x);
    if (page == pageId) {
        drawIdPage(window, dc);
        showVolumeControl(true);
        // All of them, "kbps" and the stopped-state values too: a repaint clipped to what the
        // bar's placing uncovered would have marked them drawn.
        drawReadouts(window, dc ? dc : ui.panelDC);
    }
    drawBarsAtRest(dc);
    return 0;
}
