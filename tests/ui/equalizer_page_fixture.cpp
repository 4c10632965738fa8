/*
 * Sets up the panel for the equalizer tests and drives its bars. Settings and player values are
 * put in place before the base fixture's setup, and a panel can be destroyed and made again within
 * one test to see what it takes from the current settings. A simulated move does both halves of a
 * real one, the bar's position and the message to the parent.
 */
#include "tests/ui/equalizer_page_fixture.h"

#include "engine/player_state.h"
#include "eq/eq_state.h"
#include "platform/controls/track_bar.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_window.h"

namespace ui_test {

namespace {

// Destroying the panel leaves a quit message behind; left in the queue, it would be met by the new
// panel's message handling.
void drainQuit() {
    MSG quit{};
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

}  // namespace

void EqualizerPageTest::SetUp() {
    loadSettings(SETTINGS_LOAD_DEFAULTS);
    player.volume = 57;
    player.gainLeft = 0;
    player.gainRight = 0;
    equalizer.eqBusy = 0;
    PanelTest::SetUp();
}

void EqualizerPageTest::TearDown() {
    PanelTest::TearDown();
    trackBars = {};
}

void EqualizerPageTest::reopen() {
    DestroyWindow(panel());
    pump();
    drainQuit();
    // Set before the creation, so the new window opens on the ID page whatever page the old one
    // had shown.
    ui.panelPage = pageId;
    ASSERT_EQ(createPanelWindow(nullptr), 0u);
    pump();
}

void EqualizerPageTest::showEqualizer() {
    ui.panelPage = pageEqualizer;
    showEqualizerPage();
    InvalidateRect(panel(), nullptr, TRUE);
    pump();
}

void EqualizerPageTest::showId() {
    leaveEqualizerPage(nullptr, pageId);
    showVolumeControl(true);
    InvalidateRect(panel(), nullptr, TRUE);
    pump();
}

HWND EqualizerPageTest::bar(int ring) { return barAtRing(ring); }

int EqualizerPageTest::position(int ring) { return static_cast<int>(SendMessageW(bar(ring), TBM_GETPOS, 0, 0)); }

POINT EqualizerPageTest::onBar(int ring, int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar(ring), &p);
    return p;
}

void EqualizerPageTest::userMove(int ring, int to) {
    // TBM_SETPOS moves the thumb without telling the parent, so the scroll message has to follow
    // by hand. Its kind depends on the bar's orientation.
    SendMessageW(bar(ring), TBM_SETPOS, TRUE, to);
    UINT message = (GetWindowLongW(bar(ring), GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(panel(), message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(to)), reinterpret_cast<LPARAM>(bar(ring)));
}

}  // namespace ui_test
