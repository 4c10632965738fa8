/*
 * Answers a control's colour request by its identifier: it sets two colours in the DC and hands
 * back a brush kept in `ui.brushes`, which stays owned there.
 */
#include "ui/panel/control_colour.h"

#include "platform/gdi/dc.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/ui_state.h"

namespace {

LRESULT colours(HDC dc, COLORREF text, COLORREF back, HBRUSH brush) {
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return reinterpret_cast<LRESULT>(brush);
}

}  // namespace

bool isTrackBarId(int id) {
    return (id >= firstEqualizerBarId && id <= lastEqualizerBarId) || id == leftGainBarId || id == rightGainBarId ||
           id == volumeBarId;
}

LRESULT controlColour(UINT message, HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (id == treeViewId) return colours(dc, readoutText, readoutBack, ui.brushes[17]);
    // The message is tested here but not for the tree, whose colours apply whichever colour
    // message arrives.
    if (message == WM_CTLCOLORSTATIC && isTrackBarId(id)) return colours(dc, schemeTextColour(), schemeBackColour(), ui.brushes[20]);
    return 0;
}
