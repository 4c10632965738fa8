/*
 * Turns the codes of one private window message into work on the panel: bars, readouts and
 * transport buttons drawn, a list row brought into view, the file page opened or closed, a tap
 * replayed. onPlayerNotify picks the work by the code, and the helpers unpack the argument in
 * their own ways. The shared ui state decides whether the readouts, the row and the ID-page tap
 * are acted on or silently dropped.
 */
#include "ui/window/player_notify.h"

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/folder_tree.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "ui/equalizer/track_bars.h"
#include "ui/file_page/file_page.h"
#include "ui/input/stylus_input.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/readouts.h"
#include "ui/panel/status_bars.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"

namespace {


// `which` goes in twice: as the bars to draw and, when lit, as the bars to light. An argument of
// 0x00020001 lights them with a duration value of 2; 0x00020000 draws them unlit.
void showBar(uint32_t which, LPARAM argument) {
    bool lit = LOWORD(static_cast<uintptr_t>(argument)) != 0;
    drawStatusBars(nullptr, which, lit ? which : 0, HIWORD(static_cast<uintptr_t>(argument)));
}

// Only the bits in `mask` change. Row -1 makes the list view apply the change to all its rows,
// which showRow uses to clear the old selection.
void setRowState(HWND list, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The row the chooser picked: selected (and focused) while the window is active, and scrolled
// into view; the focus goes back where it was.
void showRow(int row) {
    if (ui.filePageShown) return;
    HWND list = GetDlgItem(ui.mainWindow, listViewId);
    if (!list) return;
    HWND focus = nullptr;
    if (ui.windowActive) {
        focus = GetFocus();
        setRowState(list, -1, 0, LVIS_SELECTED);
        if (focus == list) {
            setRowState(list, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        } else {
            // The list borrows the focus here and the last line of the function returns it. If
            // GetFocus gave null, there is no window to return it to and the list keeps it.
            SetFocus(list);
            setRowState(list, row, LVIS_FOCUSED, LVIS_FOCUSED);
        }
    }
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    if (focus && focus != list) SetFocus(focus);
}

// The file page closed: its controls put away, the ID page shown (a tap on its tab) and the
// window repainted, the tree's records freed and the volume bar shown.
void closeFilePage(HWND window) {
    hideFilePage();
    const PanelElement& idTab = panelElements[elementIdTab];
    tapStylus(window, idTab.left, idTab.top, tapHoldMs);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);

    // The tree's items carry these records as their data, so they are released only after the page
    // is put away and UpdateWindow has painted at once.
    releaseTreeEntries();
    showVolumeControl(true);
}

LRESULT filePage(HWND window, LPARAM argument) {
    // 0x01 shows the page, 0x81 shows it quietly; without bit 0 the page closes, whatever the
    // other bits say.
    if (argument & filePageShow) return static_cast<LRESULT>(showFilePage(window, (argument & filePageQuietly) != 0));
    closeFilePage(window);
    return 0;
}

void panelTap(HWND window, LPARAM which) {
    // On another page this tap matches neither branch and is dropped.
    if (which == tapRefreshIdPage && ui.panelPage == pageId) {
        const PanelElement& tab = panelElements[elementIdTab];
        tapStylus(window, tab.left, tab.top, tapHoldMs);
        InvalidateRect(window, &PAGE_AREA, TRUE);
    } else if (which == tapPlayPause) {
        tapStylus(window, transportTapX(transportPlay), transportTapY, 0);
    }
}

}  // namespace

LRESULT onPlayerNotify(HWND window, WPARAM code, LPARAM argument) {
    switch (code) {
        case centreBar: showBar(centreSegment, argument); break;
        case sideBars: showBar(sideSegments, argument); break;
        case bothBars: drawStatusBars(nullptr, centreSegment | sideSegments, 0, 0); break;
        case readoutsChanged:
            if (ui.panelPage == pageId && !ui.displayOff) drawReadouts(window, nullptr);
            break;
        case notifyRedrawTransport: drawTransport(nullptr, 0, TRANSPORT_BUTTONS, 0); break;
        case notifyShowRow: showRow(static_cast<int>(argument)); break;
        case notifyFilePage: return filePage(window, argument);
        case notifyPanelTap: panelTap(window, argument); break;
        default: break;
    }
    return 0;
}

LRESULT playerNotifyMessage(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    return onPlayerNotify(window, wParam, lParam);
}
