#include "controls_fixture.h"

#include "platform/controls/header.h"
#include "platform/controls/list_view.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"

namespace controls_test {
namespace {

using Screens = ControlsTest;

TEST_F(Screens, PlayListView) {
    HWND list = make(WC_LISTVIEWW, WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER, 0, 97, 238, 186, 5201);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    insertColumn(list, 0, 41, u"Q L");
    insertColumn(list, 1, 208, u" Tessaly MP3");
    insertColumn(list, 2, 60, u" MB");
    const char16_t* names[] = {u"Morning [Aria] Light.mp3", u"Second.mp3", u"The third track.mp3", u"noname",
                               u"Fifth song of the day.mp3", u"Six.mp3", u"Seven.mp3", u"Eight.mp3",
                               u"Nine.mp3", u"Ten.mp3", u"Eleven.mp3", u"Twelve.mp3"};
    for (int i = 0; i < 12; ++i) {
        insertRow(list, i, i + 1);
        setText(list, i, 1, names[i]);
        setText(list, i, 2, u" 3.5x");
    }
    for (int i = 0; i < 12; i += 2) {
        LVITEMW s{};
        s.state = INDEXTOSTATEIMAGEMASK(2);
        s.stateMask = LVIS_STATEIMAGEMASK;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s));
        setText(list, i, 0, labelled(u" ", u'1' + i / 2));
    }
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
    SetFocus(list);
    tap(100, 97 + 1 + 18 + 16 * 2 + 5);
    shot("list_view");
}

}  // namespace
}  // namespace controls_test
