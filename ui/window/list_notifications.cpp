/*
 * Answers the notifications of the panel's child controls. notifyInput routes by control
 * identifier, except that a track bar's custom draw is picked out first by its code. For the list,
 * listNotification splits by code into keys, taps, state changes and drawing. Check boxes are
 * turned by changing a row's state image, and listItemChanged is where such a change becomes a
 * numbering or its removal. Taps and keys both consult isPlaying, which protects the playing row.
 */
#include "ui/window/list_notifications.h"

#include "engine/panel_options.h"
#include "engine/player_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "library/row_numbers.h"
#include "platform/controls/list_view.h"
#include "platform/kernel/threads.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "ui/equalizer/track_bar_draw.h"
#include "ui/input/key_input.h"
#include "ui/input/stop_playback.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/readout_item_draw.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"
#include "ui/screen/display_power.h"
#include "ui/window/tree_notifications.h"

namespace {

constexpr int sidewaysScroll = 500;
constexpr LONG leftmostLabel = 6;  // row 0's label starts at least here while the list is not scrolled sideways
constexpr uint32_t playButtonAtRest = 1;  // bit 0: button 0, outside the button drawn

// Ties the raised priority to a scope, so that each return path of notifyInput lowers it again.
// Copying is deleted because a copy's destructor would lower it too early.
class RaisedPriority {
public:
    RaisedPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }
    ~RaisedPriority() { SetThreadPriority(GetCurrentThread(), player.normalPriority); }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;
};

// The state image's number sits in bits 12 to 15 of the item state: 0x2000 gives 2.
UINT stateImageOf(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }

LRESULT sendToList(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(listModel.listView, message, wParam, lParam);
}

LRESULT listItemChanged(const NMLISTVIEW* change) {
    if (!(change->uChanged & LVIF_STATE) || change->iSubItem != 0) return NOT_HANDLED;
    UINT was = stateImageOf(change->uOldState), now = stateImageOf(change->uNewState);
    // Only a change into or out of uncheckedImage counts. Selection and focus changes carry the
    // same image before and after, so they fall through to NOT_HANDLED.
    if (now == uncheckedImage && was != uncheckedImage) return static_cast<LRESULT>(uncheckRow(change->iItem));
    if (now != uncheckedImage && was == uncheckedImage) return static_cast<LRESULT>(checkRow(change->iItem));
    return NOT_HANDLED;
}

// Any value of playing other than 1 protects no row.
bool isPlaying(int32_t entryIndex) { return player.playing == 1 && entryIndex == player.currentEntry; }

// Right scrolls the list sideways; left scrolls back and, when the list stood at its left edge,
// turns the check box of the row with the selection mark over (not the playing row's).
LRESULT listKeyDown(const NMLVKEYDOWN* key) {
    if (key->wVKey == VK_RIGHT) {
        sendToList(LVM_SCROLL, sidewaysScroll, 0);
        return 0;
    }
    if (key->wVKey != VK_LEFT) return NOT_HANDLED;
    POINT first{};
    // Read before the scroll below, since afterwards it would tell where the list stands now, not
    // where it stood. At the left edge x is at least 6 and the check box turns; after one scroll
    // right an x of 6 has become -494, and the key only scrolls back. An empty list has no row 0,
    // so the read fails and nothing is turned.
    bool read = sendToList(LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first)) != 0;
    sendToList(LVM_SCROLL, static_cast<WPARAM>(-sidewaysScroll), 0);
    if (!read || first.x < leftmostLabel) return 0;
    int row = static_cast<int>(sendToList(LVM_GETSELECTIONMARK, 0, 0));
    if (row < 0) return 0;
    if (isPlaying(rowEntryIndex(row))) return 1;
    UINT image = stateImageOf(static_cast<UINT>(sendToList(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK)));
    setRowImage(row, image == uncheckedImage ? checkedImage : uncheckedImage);
    return 0;
}

// A tap on a row plays it; the first tap in the dark only lights the display.
LRESULT rowActivated(const NMITEMACTIVATE* activation) {
    if (!(player.panelOptions & optionNoActionKey) && ui.displayOff) {
        setDisplayPower(displayOnRequest);
        return 0;
    }
    int row = activation->iItem;
    if (row < 0) return 0;
    int32_t index = rowEntryIndex(row);
    if (index < 0 || isPlaying(index)) return 0;
    // Requested entries count from 1: entry 0 is stored as 1, entry 41 as 42. isPlaying compares
    // with currentEntry, which counts from 0.
    player.requestedEntry = static_cast<uint32_t>(index) + 1;
    player.orderRow = row;
    // Tested before playing is set below, so only a start from rest asks for the order to be
    // reloaded.
    if (!player.playing) listModel.reloadOrder = 1;
    stopPlayback();
    // Set after stopPlayback, so that 1 stands whatever the stop left in the field.
    player.playing = 1;
    drawTransport(nullptr, transportPlay, 1, playButtonAtRest);
    return 0;
}

// The casts rely on each of these structures beginning with an NMHDR, directly or through its
// NMCUSTOMDRAW. The code must therefore be known before the cast is chosen.
LRESULT listNotification(NMHDR* note) {
    switch (note->code) {
        case LVN_KEYDOWN: return listKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(note));
        case LVN_ITEMACTIVATE: return rowActivated(reinterpret_cast<const NMITEMACTIVATE*>(note));
        // A nonzero answer would refuse the change.
        case LVN_ITEMCHANGING: return 0;
        case LVN_ITEMCHANGED: return listItemChanged(reinterpret_cast<const NMLISTVIEW*>(note));
        case NM_CUSTOMDRAW: {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(note);
            return readoutItemDraw(draw->nmcd.dwDrawStage, draw->clrText, draw->clrTextBk);
        }
        default: return NOT_HANDLED;
    }
}

}  // namespace

LRESULT notifyInput(HWND, UINT, WPARAM id, LPARAM header) {
    RaisedPriority raised;
    auto* note = reinterpret_cast<NMHDR*>(header);
    if (!note) return NOT_HANDLED;
    if (note->code == NM_CUSTOMDRAW && isTrackBarId(static_cast<int>(id))) {
        return trackBarCustomDraw(reinterpret_cast<const NMCUSTOMDRAW*>(note));
    }
    if (id == static_cast<WPARAM>(listViewId)) return listNotification(note);
    if (id == static_cast<WPARAM>(treeViewId)) return treeNotification(note);
    return NOT_HANDLED;
}
