/*
 * Checks what a row number posted to the panel does to the list's focus and selection. The one
 * test builds a three-row list from files on the test device, then for each case sets a known row
 * state, keyboard focus and page, posts the message and pumps the queue. Row states and the focus
 * window are read only after the pump, since a posted message has no effect until it is
 * dispatched.
 */
#include <gtest/gtest.h>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"
#include "tests/ui/panel_fixture.h"
#include "ui/panel/ui_state.h"
#include "ui/window/player_notify.h"

namespace ui_test {
namespace {

UINT rowState(int row) {
    return static_cast<UINT>(
        SendMessageW(listModel.listView, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_FOCUSED | LVIS_SELECTED));
}

// The row the chooser picked is posted to the panel, which selects and shows it.
TEST_F(PanelTest, TheChosenRowIsShownAndTheFocusStaysWhereItWas) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) device->write(std::string("Music/") + name, "x");
    settings.browseFiles = 1;
    std::u16string mask = u"\\Music\\*.mp3";
    std::copy(mask.begin(), mask.end() + 1, settings.pathSlots[12]);
    ASSERT_EQ(buildPlayList(), 0u);
    ASSERT_EQ(player.listCount, 3u);

    struct Case {
        const char* what;
        bool listFocused, active, filePage;
        UINT picked;  // the state of row 2 afterwards
    } cases[] = {
        {"list focused", true, true, false, LVIS_FOCUSED | LVIS_SELECTED},
        {"panel focused", false, true, false, LVIS_FOCUSED},
        {"window inactive", true, false, false, 0},
        {"file page", true, true, true, 0},
    };
    for (const Case& c : cases) {
        LVITEMW reset{};
        reset.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        // Index -1 addresses every row at once: with both bits in the mask and a zero state, it
        // clears what the previous case left before row 0 is selected.
        SendMessageW(listModel.listView, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&reset));
        reset.state = LVIS_SELECTED;
        reset.stateMask = LVIS_SELECTED;
        SendMessageW(listModel.listView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&reset));
        HWND focus = c.listFocused ? listModel.listView : panel();
        SetFocus(focus);
        ui.windowActive = c.active;
        ui.filePageShown = c.filePage;

        PostMessageW(panel(), WM_PLAYERNOTIFY, notifyShowRow, 2);
        pump();
        EXPECT_EQ(rowState(2), c.picked) << c.what;
        // With the panel focused, row 2 gets only the focus mark, yet row 0 still loses its
        // selection. Where row 2 stays at 0, row 0 must keep it.
        EXPECT_EQ(rowState(0), c.picked ? 0u : static_cast<UINT>(LVIS_SELECTED)) << c.what;  // the old selection goes
        EXPECT_EQ(GetFocus(), focus) << c.what;
    }
    ui.filePageShown = 0;
    ui.windowActive = 1;
}

}  // namespace
}  // namespace ui_test
