/*
 * Stands before the tree's own procedure and takes two messages from it: the background erase and
 * the stylus-down. A stylus-down first selects the item under it and fetches its record, then runs
 * the shell's gesture, and on a hold over a play-list file shows the menu. When the menu's choice
 * settles the matter the tree never sees the tap; otherwise the message goes on to it.
 */
#include "ui/file_page/tree_input.h"

#include <algorithm>
#include <string>

#include "library/folder_tree.h"
#include "library/view_text_file.h"
#include "platform/controls/tree_view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/shell/gesture.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "ui/file_page/tree_heights.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int menuLeft = 2, menuBelowTap = 93;
constexpr int treeBackgroundBrush = 17;
constexpr int treeMenuItems = 5;

LRESULT eraseTree(HDC dc) {
    SetTextColor(dc, readoutText);
    SetBkColor(dc, readoutBack);
    // Filled to the height that `sipToggleCount` gives, not to the client area, so the count must
    // already match the tree's place.
    RECT area{0, 0, treeWidth, treeHeightForPanel()};
    FillRect(dc, &area, ui.brushes[treeBackgroundBrush]);
    return 1;
}

bool isPlayListFile(const PlayEntry& entry) {
    return entry.fileType == fileTypeTxt || entry.fileType == fileTypeM3u || entry.fileType == fileTypePl;
}

// The selected item's record, after a tap on `at` selected what lies there.
HTREEITEM selectAt(HWND tree, POINT at, PlayEntry** entry) {
    // A tap on empty ground hits no item, and selecting null clears the selection. The caret is
    // then read back instead of trusting the hit, because a selection change can be refused; the
    // record therefore belongs to what is really selected.
    TVHITTESTINFO hit{};
    hit.pt = at;
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hit.hItem));
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    *entry = nullptr;
    if (!item) return nullptr;
    TVITEMW read{};
    read.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_PARAM;
    read.hItem = item;
    if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) *entry = treeItemEntry(read.lParam);
    return item;
}

UINT chooseFromMenu(const std::u16string& name, int tapY) {
    std::u16string remove = u"Delete <" + name + u">", view = u"View <" + name + u">";
    AppendMenuW(ui.treeMenu, MF_STRING, treeMenuNevermind, u"Nevermind");
    AppendMenuW(ui.treeMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(ui.treeMenu, MF_STRING, treeMenuDelete, remove.c_str());
    AppendMenuW(ui.treeMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(ui.treeMenu, MF_STRING, treeMenuView, view.c_str());
    // TPM_RETURNCMD makes the call return the chosen identifier, or 0 for none. `tapY` counts from
    // the tree's top, which is 98 in its parent: a tap at 50 puts the menu's lower edge at 143, 5
    // above the tap's 148 if the parent starts at the screen's top.
    UINT choice = static_cast<UINT>(
        TrackPopupMenu(ui.treeMenu, TPM_RETURNCMD | TPM_BOTTOMALIGN, menuLeft, tapY + menuBelowTap, 0, ui.mainWindow, nullptr));
    // The menu object is kept for the next hold, whose file name differs, so it is emptied here.
    // Going from 4 down to 0 keeps the remaining positions valid; `treeMenuItems` must equal the
    // number of entries appended above, separators included.
    for (int position = treeMenuItems - 1; position >= 0; --position) {
        RemoveMenu(ui.treeMenu, static_cast<UINT>(position), MF_BYPOSITION);
    }
    return choice;
}

// The tap-and-hold on a play-list file. True with the answer when the menu took the tap.
bool heldOnPlayList(HWND tree, LPARAM lParam, LRESULT* answer) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    PlayEntry* entry = nullptr;
    HTREEITEM item = selectAt(tree, at, &entry);
    if (!entry) return false;
    bool offersMenu = isPlayListFile(*entry) && ui.treeMenu;
    SHRGINFO gesture{SHRGINFO_HANDHELD_SIZE, tree, at, SHRG_RETURNCMD | (offersMenu ? 0 : SHRG_NOANIMATION)};
    // The gesture runs for other records too, but its result counts only where a menu is offered.
    if (ui.shRecognizeGesture(&gesture) != GN_CONTEXTMENU || !offersMenu) return false;

    std::u16string path(entry->path);
    // substr throws when the offset lies past the end; the limit turns such an offset into an
    // empty name.
    std::u16string name = path.substr(std::min<size_t>(entry->nameOffset, path.size()));
    UINT choice = chooseFromMenu(name, at.y);
    if (choice == treeMenuDelete) {
        if (!DeleteFileW(path.c_str())) {
            *answer = static_cast<LRESULT>(GetLastError());
            return true;
        }
        // The item goes only after the file is gone, so a failed delete leaves it in the tree.
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
        *answer = 0;
        return true;
    }
    if (choice == treeMenuView) {
        viewTextFile(path.c_str());
        *answer = 0;
        return true;
    }
    return false;
}

}  // namespace

LRESULT treeInput(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return eraseTree(reinterpret_cast<HDC>(wParam));
    LRESULT answer = 0;
    // heldOnPlayList calls the gesture routine without a test of its own, so this check has to
    // come first.
    if (message == WM_LBUTTONDOWN && ui.shRecognizeGesture && heldOnPlayList(tree, lParam, &answer)) return answer;
    return ui.treeViewBase ? CallWindowProcW(ui.treeViewBase, tree, message, wParam, lParam)
                           : DefWindowProcW(tree, message, wParam, lParam);
}
