/*
 * Runs the on-screen keyboard: a system window that paints the keys of the layout table and turns
 * taps on them into typed characters or key presses. SipShowIM creates the window the first time
 * it is raised and afterwards only shows or hides it. Button messages set the pressed key and the
 * shift state, and each one repaints the panel, which reads both back to pick colours and labels.
 * SipGetInfo reports the panel's place and the desktop area left over.
 */
#include "platform/shell/input_panel.h"

#include <mutex>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/keyboard_layout.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/paint.h"
#include "platform/user/system_look.h"
#include "platform/user/window.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_pos.h"

namespace {

using platform::PanelKey;

// SipShowIM holds this across its window calls, so panelProcedure and its helpers must not lock
// it: a message run from inside such a call would deadlock.
std::mutex panelLock;
HWND panel = nullptr;
bool raised = false;
// Index into panelKeys, or -1 when no key is held.
int pressedKey = -1;
bool shifted = false;

char16_t shown(const PanelKey& k) {
    // Only a to z change under shift: 'q' becomes 'Q', while '1' or '/' is shown and typed as it
    // is.
    if (shifted && k.character >= u'a' && k.character <= u'z') return static_cast<char16_t>(k.character - u'a' + u'A');
    return k.character;
}

void paintPanel(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, SCREEN_WIDTH, platform::INPUT_PANEL_HEIGHT};
    HBRUSH back = CreateSolidBrush(RGB(200, 200, 200));
    HBRUSH face = CreateSolidBrush(platform::systemFace);
    HBRUSH lit = CreateSolidBrush(platform::systemHighlight);
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
    FillRect(dc, &all, back);
    HGDIOBJ oldPen = SelectObject(dc, edge);
    HGDIOBJ oldBrush = SelectObject(dc, face);
    HGDIOBJ oldFont = platform::systemFont(false) ? SelectObject(dc, platform::systemFont(false)) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const auto& keys = platform::panelKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const PanelKey& k = keys[i];
        bool down = static_cast<int>(i) == pressedKey || (k.kind == PanelKey::Kind::Shift && shifted);
        SelectObject(dc, down ? lit : face);
        // Starting one pixel inside the cell leaves a line of background between neighbours: a
        // cell from 0 to 20 is drawn from 1.
        RoundRect(dc, k.cell.left + 1, k.cell.top + 1, k.cell.right, k.cell.bottom, 5, 5);
        char16_t label[3] = {0, 0, 0};
        if (k.kind == PanelKey::Kind::Backspace) {
            label[0] = u'<';
            label[1] = u'-';
        } else if (k.kind == PanelKey::Kind::Shift) {
            label[0] = u'^';
        } else {
            label[0] = shown(k);
        }
        SetTextColor(dc, down ? platform::systemHighlightText : platform::systemText);
        RECT r = k.cell;
        DrawTextW(dc, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The original pen and brush go back first, because a GDI object must not be deleted while it
    // is selected into a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (oldFont) SelectObject(dc, oldFont);
    DeleteObject(back);
    DeleteObject(face);
    DeleteObject(lit);
    DeleteObject(edge);
    EndPaint(hwnd, &ps);
}

void release(int key) {
    const PanelKey& k = platform::panelKeys()[static_cast<size_t>(key)];
    switch (k.kind) {
        case PanelKey::Kind::Backspace: platform::pressKey(VK_BACK); break;
        case PanelKey::Kind::Shift: shifted = !shifted; break;
        case PanelKey::Kind::Character:
            // The character is worked out before shift is cleared, otherwise a capital would never
            // be typed. Any character key uses up the shift, even a digit or the space bar;
            // backspace leaves it on.
            platform::typeCharacter(shown(k));
            shifted = false;
            break;
    }
}

LRESULT panelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int key = platform::panelKeyAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
        case WM_PAINT:
            paintPanel(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            pressedKey = key;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
            // A key acts on release, and only when the stylus lifts over the key it went down on,
            // so sliding off cancels it. The test for key >= 0 keeps -1 == -1 from indexing the
            // table.
            if (key >= 0 && key == pressedKey) release(key);
            pressedKey = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

BOOL SipShowIM(DWORD flags) {
    std::lock_guard guard(panelLock);
    bool up = (flags & SIPF_ON) != 0;
    // IsWindow is asked as well because the handle stays set after its window is destroyed; a new
    // panel is then made.
    if (up && (!panel || !IsWindow(panel))) {
        if (!platform::registerSystemClass(u"OrvixInputPanel", panelProcedure)) return FALSE;
        panel = platform::wm::createSystemWindow(
            u"OrvixInputPanel", RECT{0, platform::INPUT_PANEL_TOP, SCREEN_WIDTH, platform::INPUT_PANEL_TOP + platform::INPUT_PANEL_HEIGHT}, nullptr);
        raised = panel != nullptr;
        return raised ? TRUE : FALSE;
    }
    // Lowering a panel that has no window lands here too and succeeds without creating one.
    raised = up;
    if (panel && IsWindow(panel)) {
        SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (up ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    return TRUE;
}

BOOL SipGetInfo(SIPINFO* info) {
    // 48 is the record's size with 4-byte pointers; with 8-byte pointers and their alignment it is
    // 56.
    if (!info || (info->cbSize != 48 && info->cbSize != sizeof(SIPINFO))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool up = false;
    {
        std::lock_guard guard(panelLock);
        up = raised && panel && IsWindow(panel);
    }
    info->fdwFlags = up ? SIPF_ON : SIPF_OFF;
    info->rcSipRect = RECT{0, platform::INPUT_PANEL_TOP, SCREEN_WIDTH, platform::INPUT_PANEL_TOP + platform::INPUT_PANEL_HEIGHT};
    // With both bars up the rectangle runs from 26 to INPUT_PANEL_TOP. With the panel down it
    // reaches the screen's bottom, including the 26-pixel strip that lies below the panel.
    info->rcVisibleDesktop = RECT{0, platform::shellBars().taskBar ? TASK_BAR_HEIGHT : 0, SCREEN_WIDTH,
                                  up ? platform::INPUT_PANEL_TOP : SCREEN_HEIGHT};
    info->dwImDataSize = 0;
    info->pvImData = nullptr;
    return TRUE;
}
