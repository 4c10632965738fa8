/*
 * Keeps tree and input panel in step: the parity of `sipToggleCount` picks a state, and one move
 * of the tree goes with one call for the panel.
 */
#include "ui/file_page/tree_heights.h"

#include "library/library_state.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/shell/input_panel.h"
#include "platform/user/window_pos.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int keyboardIconLeft = 202, keyboardIconTop = 297;
constexpr int keyboardIconWidth = 22, keyboardIconHeight = 14;

void moveTree(int height) {
    if (library.treeView) MoveWindow(library.treeView, treeLeft, treeTop, treeWidth, height, TRUE);
}

void drawKeyboardIcon() {
    // Without an icon or a panel DC the toggle still works; just the drawing is left out.
    if (!ui.keyboardIcon || !ui.panelDC) return;
    HDC source = CreateCompatibleDC(ui.panelDC);
    HGDIOBJ old = SelectObject(source, ui.keyboardIcon);
    BitBlt(ui.panelDC, keyboardIconLeft, keyboardIconTop, keyboardIconWidth, keyboardIconHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace

int treeHeightForPanel() { return (ui.sipToggleCount & 1) ? tallTreeHeight : shortTreeHeight; }

// Leaves `sipToggleCount` alone, as raiseInputPanel does: a direct caller sets the parity first,
// or treeHeightForPanel gives the wrong height.
void lowerInputPanel() {
    moveTree(tallTreeHeight);
    SipShowIM(SIPF_OFF);
}

void raiseInputPanel() {
    moveTree(shortTreeHeight);
    SipShowIM(SIPF_ON);
}

void placeTreeAndPanel() {
    if (ui.sipToggleCount & 1) lowerInputPanel();
    else raiseInputPanel();
}

void toggleInputPanel() {
    ui.sipToggleCount += 1;
    placeTreeAndPanel();
    drawKeyboardIcon();
}
