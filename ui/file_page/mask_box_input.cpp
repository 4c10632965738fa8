/*
 * Catches the mask box's focus changes before the box's own procedure sees them, asks the system
 * whether the input panel is up, and sets the parity of `sipToggleCount` before it moves panel and
 * tree.
 */
#include "ui/file_page/mask_box_input.h"

#include "platform/shell/input_panel.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/file_page/tree_heights.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr DWORD sipInfoSize = 48;

bool inputPanelUp() {
    SIPINFO info{};
    info.cbSize = sipInfoSize;
    return SipGetInfo(&info) && (info.fdwFlags & SIPF_ON);
}

void lowerTakingTheRoom() {
    ui.sipToggleCount = 1;
    lowerInputPanel();
}

}  // namespace

LRESULT maskBoxInput(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) {
        bool up = inputPanelUp();
        if (ui.sipAutoOff) {
            if (up) lowerTakingTheRoom();
        } else if (!up) {
            // Even stands for up: the next toggle counts to 1, which is odd, and lowers the panel.
            ui.sipToggleCount = 0;
            raiseInputPanel();
        }
    } else if (message == WM_KILLFOCUS && inputPanelUp()) {
        lowerTakingTheRoom();
    }
    return ui.maskEditBase ? CallWindowProcW(ui.maskEditBase, box, message, wParam, lParam)
                           : DefWindowProcW(box, message, wParam, lParam);
}
