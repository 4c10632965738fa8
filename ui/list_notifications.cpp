/*
 * Sorts the controls' notifications by code and identifier: track bar drawing goes to the custom
 * draw, and state changes of the play list go on to the row numbering. The thread's priority is
 * raised for the length of the handler.
 */
#include "ui/list_notifications.h"

#include "engine/player_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "library/row_numbers.h"
#include "platform/controls/list_view.h"
#include "platform/kernel/threads.h"
#include "ui/control_colour.h"
#include "ui/track_bar_draw.h"
#include "ui/ui_state.h"

namespace {

class RaisedPriority {
public:
    RaisedPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }
    // Runs on every return path, but sets `normalPriority`, not the priority the thread had
    // before.
    ~RaisedPriority() { SetThreadPriority(GetCurrentThread(), player.normalPriority); }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;
};

// The state image index sits in bits 12 to 15: a state of 0x2000 gives 2.
UINT stateImageOf(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }

LRESULT listItemChanged(const NMLISTVIEW* change) {
    if (!(change->uChanged & LVIF_STATE) || change->iSubItem != 0) return NOT_HANDLED;
    UINT was = stateImageOf(change->uOldState), now = stateImageOf(change->uNewState);
    // A change that keeps the image, such as a row being selected, matches neither test and is
    // left to default processing.
    if (now == uncheckedImage && was != uncheckedImage) return static_cast<LRESULT>(uncheckRow(change->iItem));
    if (now != uncheckedImage && was == uncheckedImage) return static_cast<LRESULT>(checkRow(change->iItem));
    return NOT_HANDLED;
}

}  // namespace

LRESULT notifyInput(HWND, UINT, WPARAM id, LPARAM header) {
    RaisedPriority raised;
    auto* note = reinterpret_cast<const NMHDR*>(header);
    if (!note) return NOT_HANDLED;
    if (note->code == NM_CUSTOMDRAW && isTrackBarId(static_cast<int>(id))) {
        return trackBarCustomDraw(reinterpret_cast<const NMCUSTOMDRAW*>(note));
    }
    if (id != listViewId || note->code != LVN_ITEMCHANGED) return NOT_HANDLED;
    return listItemChanged(reinterpret_cast<const NMLISTVIEW*>(note));
}
