/*
 * Paints the panel from back to front: background, gradient, then tabs, status bars, buttons and
 * the page's own content. The fill must come first, as it would cover anything drawn earlier. The
 * file page takes precedence over panelPage, which is consulted only while that page is hidden.
 */
#include "ui/window/panel_paint.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "ui/equalizer/eq_labels.h"
#include "ui/input/stylus_input.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/drawing_scope.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/readouts.h"
#include "ui/panel/status_bars.h"
#include "ui/panel/transport_row.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int gradientWidth = 238, gradientHeight = 30;
constexpr WORD keyboardIconX = 202, keyboardIconY = 297;

void drawTransportBackground(HDC dc) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, ui.gradient);
    BitBlt(dc, 0, transportRowTop, gradientWidth, gradientHeight, source, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so the shared gradient is released
    // before the DC goes and stays usable for the next paint.
    SelectObject(source, old);
    DeleteDC(source);
}

// The keyboard icon's tap, handed to the stylus handler as if made once more: the same state
// again, the icon drawn, the tree and the input panel where they belong.
void giveKeyboardIconItsState(HWND window) {
    ui.sipToggleCount -= 1;
    // Packed like a real stylus-up, with x in the low word and y in the high word.
    stylusInput(window, WM_LBUTTONUP, 0, MAKELPARAM(keyboardIconX, keyboardIconY));
}

}  // namespace

LRESULT paintPanel(HWND window, UINT, WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    {
        // The inner block ends the scope before EndPaint, while the DC is still valid.
        DrawingScope scope(dc);
        FillRect(dc, &paint.rcPaint, ui.brushes[20]);
        if (ui.filePageShown) giveKeyboardIconItsState(window);
        else drawTransportBackground(dc);
        drawElements(dc, elementFullScreenTab, elementClose + 1, 0);
        drawStatusBars(dc, centreSegment | sideSegments, 0, 0);
        drawTransport(dc, 0, TRANSPORT_BUTTONS, 0);
        if (ui.filePageShown) {
            // The + 1 makes the count include both end elements.
            drawElements(dc, elementFileCaption, elementCounter - elementFileCaption + 1, 0);
        } else if (ui.panelPage == pageEqualizer) {
            drawEqLabels(ALL_LABELS_FOCUSED);
        } else if (ui.panelPage == pageId) {
            drawIdPage(window, nullptr);
            drawReadouts(window, dc);
        }
    }
    EndPaint(window, &paint);
    return 0;
}
