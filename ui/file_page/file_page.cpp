/*
 * Puts the file page in place of the play list and takes it away again. showFilePage serves both
 * the first showing and a rebuild: it makes the mask box and tree if they are not there yet, sets
 * captions and buttons for the mode, empties the tree and fills it again. The tree is shown and
 * focused only after the folder scan. The window handles are kept in `library`, so hideFilePage
 * merely hides the controls and the next showing uses them again.
 */
#include "ui/file_page/file_page.h"

#include "library/folder_tree.h"
#include "library/library_state.h"
#include "library/play_list.h"
#include "library/playlist_folder.h"
#include "library/wait_cursor.h"
#include "platform/controls/edit.h"
#include "platform/controls/tree_view.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/time.h"
#include "platform/shell/input_panel.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "ui/equalizer/track_bars.h"
#include "ui/file_page/file_page_looks.h"
#include "ui/file_page/mask_box_input.h"
#include "ui/file_page/tree_heights.h"
#include "ui/file_page/tree_input.h"
#include "ui/panel/control_colour.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr DWORD maskEditStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// With left at -1 the box's left border falls just outside the panel.
constexpr int maskEditLeft = -1, maskEditTop = 48, maskEditWidth = 240, maskEditHeight = 18;
constexpr WPARAM maskChars = 260;
constexpr DWORD treeStyle = WS_CHILD | WS_BORDER;
// The place a new tree starts with; placeTreeAndPanel runs afterwards unless the page is built
// quietly.
constexpr int madeTreeTop = 97, madeTreeHeight = 190;
constexpr WPARAM treeIndent = 8;
constexpr RECT tabRow{0, 0, 240, 22};
constexpr RECT bottomBand{0, 283, 240, 320};
constexpr RECT panelBand{0, 98, 240, 320};
constexpr int iconLeft = 103, iconTop = 110;
constexpr DWORD iconShownMs = 255;
constexpr int panelBackgroundBrush = 20;

HMENU controlId(int id) { return reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)); }

// On failure library.maskEdit stays null, so the next showing tries again and the code that uses
// the box tests for null.
void makeMaskEdit(HWND window) {
    if (library.maskEdit) return;
    HWND box = CreateWindowExW(0, WC_EDITW, nullptr, maskEditStyle, maskEditLeft, maskEditTop, maskEditWidth,
                               maskEditHeight, window, controlId(maskEditId), ui.instance, nullptr);
    if (!box) return;  // the page goes on without it
    library.maskEdit = box;
    ui.maskEditBase = subclassChild(box, maskBoxInput);
    SendMessageW(box, EM_LIMITTEXT, maskChars, 0);
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(ui.fonts[fontTree]), FALSE);
}

void makeTree(HWND window) {
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"Treelists", treeStyle, treeLeft, madeTreeTop, treeWidth,
                                madeTreeHeight, window, controlId(treeViewId), ui.instance, nullptr);
    if (!tree) return;  // the page goes on without it
    library.treeView = tree;
    // The tree's own font serves the tree and the mask box; the tree keeps it.
    ui.fonts[fontTree] = reinterpret_cast<HFONT>(SendMessageW(tree, WM_GETFONT, 0, 0));
    ui.treeViewBase = subclassChild(tree, treeInput);
    SendMessageW(tree, TVM_SETINDENT, treeIndent, 0);
}

// Redrawing is off while the items go, so the tree does not repaint for each one, and has to be
// turned on again or the refilled tree would not be painted.
void emptyTree() {
    WaitCursor waiting;
    SendMessageW(library.treeView, WM_SETREDRAW, FALSE, 0);
    SendMessageW(library.treeView, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    SendMessageW(library.treeView, WM_SETREDRAW, TRUE, 0);
}

void setButtonsForMode() {
    setModeLook();
    setSaveOrRecurseLook();
    relabelFileButtons(settings.browseFiles ? ui.appendMode : 0);
    // relabelFileButtons draws the two buttons only when their mode changes, so the whole run from
    // the caption to the REPLACE button is drawn here; the + 1 counts both ends.
    drawElements(nullptr, elementFileCaption, elementReplaceButton - elementFileCaption + 1, 0);
}

// Disabled as well as hidden, so the list takes no input while the page stands in its place.
void enablePlayList(bool enable) {
    EnableWindow(listModel.listView, enable);
    EnableWindow(listModel.listHeader, enable);
    ShowWindow(listModel.listView, enable ? SW_SHOW : SW_HIDE);
}

// The program icon where the tree will stand, for as long as the scan takes.
void showBusyIcon(int treeHeight) {
    RECT strip{treeWidth, treeTop, SCREEN_WIDTH, treeTop + treeHeight};
    FillRect(ui.panelDC, &strip, ui.brushes[panelBackgroundBrush]);
    if (ui.programIcon) DrawIconEx(ui.panelDC, iconLeft, iconTop, ui.programIcon, 0, 0, 0, nullptr, DI_NORMAL);
    // Holds the icon for about a quarter of a second even if the scan is quick; the calling thread
    // waits meanwhile.
    Sleep(iconShownMs);
}

void showFilledTree() {
    HWND tree = library.treeView;
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // An empty tree has no root to expand, but is still shown and focused.
    if (root) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    ShowWindow(tree, SW_SHOW);
    SetFocus(tree);
}

}  // namespace

uint32_t showFilePage(HWND window, bool quietly) {
    // Cleared before setButtonsForMode, which reads it to choose the SAVELST label.
    ui.saveListMode = 0;
    ui.filePageShown = 1;
    if (!quietly) {
        showVolumeControl(false);
        // UpdateWindow paints the marked areas at once. Left to the message loop, they would wait
        // until the scan below is over.
        for (const RECT& area : {tabRow, PAGE_AREA, bottomBand}) InvalidateRect(window, &area, TRUE);
        UpdateWindow(window);
    }

    makeMaskEdit(window);
    setFileCaption();
    if (library.maskEdit) {
        SetWindowTextW(library.maskEdit, currentPathSlot());
        ShowWindow(library.maskEdit, SW_SHOW);
    }
    setButtonsForMode();
    // The list goes before the tree is made or refilled, and comes back in hideFilePage.
    enablePlayList(false);

    if (library.treeView) emptyTree();
    else makeTree(window);
    HWND tree = library.treeView;
    if (tree) {
        SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(ui.treeImageList));
        SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(ui.fonts[fontTree]), FALSE);
    }
    if (!quietly) {
        placeTreeAndPanel();
        // The area from y 98 down is painted again because the tree may just have been moved or
        // resized.
        InvalidateRect(window, &panelBand, TRUE);
        UpdateWindow(window);
    }
    showBusyIcon(treeHeightForPanel());

    // Without a tree there is nothing to scan; the rest of the page stays up and 0 is returned.
    if (!tree) return 0;
    // Filled before showFilledTree, which needs the root and its children to be there to expand
    // them.
    uint32_t status = fillFolderTree();
    showFilledTree();
    return status;
}

void hideFilePage() {
    ui.filePageShown = 0;
    if (library.maskEdit) ShowWindow(library.maskEdit, SW_HIDE);
    if (library.treeView) ShowWindow(library.treeView, SW_HIDE);
    SipShowIM(SIPF_OFF);
    enablePlayList(true);
}
