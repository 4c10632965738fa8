#pragma once
// The panel with its track bars, for the EQUALIZER page's tests: the settings at their
// built-in values before the window is made, the page shown directly, and the bars' places.

#include "platform/gdi/geometry.h"
#include "tests/ui/panel_fixture.h"

namespace ui_test {

class EqualizerPageTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Destroys the panel and makes it again from the settings as they stand now.
    void reopen();
    // The EQUALIZER page as the page switch leaves it: `panelPage` 2 and its bars shown.
    void showEqualizer();
    void showId();

    static HWND bar(int ring);
    static int position(int ring);
    // A point of a bar's client area in screen pixels.
    static POINT onBar(int ring, int x, int y);
    // Sends a user's move of a bar to `position` as the bar itself would (SB_THUMBPOSITION).
    void userMove(int ring, int position);
};

}  // namespace ui_test
