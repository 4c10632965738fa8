/*
 * Handles stylus taps on the file page. filePageStylus finds the button under the point and press
 * starts its action. APPLY reads the mask box and hands the text to fillList or saveList, whose
 * result says whether the page stays open. Rebuilding and closing go through WM_PLAYERNOTIFY, sent
 * and not posted, so they are finished when the call returns. The modes are shared through
 * settings.browseFiles, ui.saveListMode and ui.appendMode.
 */
#include "ui/file_page/file_page_input.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/library_state.h"
#include "library/play_list.h"
#include "library/play_list_lock.h"
#include "library/playlist_folder.h"
#include "library/save_play_list.h"
#include "library/wait_cursor.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "settings/settings_state.h"
#include "ui/file_page/file_page.h"
#include "ui/file_page/file_page_looks.h"
#include "ui/file_page/tree_heights.h"
#include "ui/panel/draw_elements.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/panel_notify.h"
#include "ui/panel/ui_state.h"

namespace {

constexpr int keyboardLeft = 202, keyboardRight = 224, keyboardTop = 297, keyboardBottom = 311;
constexpr int buttonRowBottom = 100;
// The first match wins, which settles a point on an edge shared by two buttons.
constexpr int buttonOrder[] = {elementApplyButton, elementCancelButton, elementRecurseButton, elementModeButton,
                               elementReplaceButton};
constexpr DWORD pressedMs = 80;
constexpr DWORD errorShownMs = 1000;
constexpr int maskReadChars = 252;
constexpr size_t shortestMask = 5;

// Leaves out the right and bottom edges: with left 10 and width 20, x = 29 is inside and x = 30 is
// not.
bool insideOpen(int element, int x, int y) {
    const PanelElement& e = panelElements[element];
    return x >= e.left && x < e.left + e.width && y >= e.top && y < e.top + e.height;
}

// Includes the far edges: with left 10 and width 20, x = 30 still counts.
bool insideClosed(int element, int x, int y) {
    const PanelElement& e = panelElements[element];
    return x >= e.left && x <= e.left + e.width && y >= e.top && y <= e.top + e.height;
}

void showPressedAWhile(int element) {
    drawElements(nullptr, element, 1, 1);
    Sleep(pressedMs);
    drawElements(nullptr, element, 1, 0);
}

// The message returns after the page is rebuilt, which also turns SAVELST off.
void rebuildPage(HWND window) { SendMessageW(window, WM_PLAYERNOTIFY, notifyFilePage, filePageRebuild); }

// Step 3 of APPLY and CANCEL: while playing, the MP3 source once the player has started an
// entry, else the WAV source; then the page closes.
void leavePage(HWND window) {
    if (player.playing) player.sourceIndex = player.playerEntryState == ENTRY_STARTED ? mp3Source : wavSource;
    SendMessageW(window, WM_PLAYERNOTIFY, notifyFilePage, 0);
}

void showMask(const WCHAR* text) {
    if (library.maskEdit) SetWindowTextW(library.maskEdit, text);
}

void storeInCurrentSlot(std::u16string_view text) {
    WCHAR* slot = currentPathSlot();
    // Longer text is cut to PATH_SLOT_CHARS and the null goes after it, so a slot needs room for
    // PATH_SLOT_CHARS + 1 characters.
    size_t length = std::min(text.size(), size_t{PATH_SLOT_CHARS});
    *std::copy_n(text.begin(), length, slot) = 0;
    showMask(slot);
}

// These masks are exactly 5 characters long, the shortest length fillList accepts as typed.
const WCHAR* defaultMask() {
    if (!settings.browseFiles) return u"*.txt";
    return player.sourceIndex ? u"*.wav" : u"*.mp3";
}

// The list from the typed mask. True when the page is to stay open (APPEND mode).
bool fillList(std::u16string_view typed) {
    while (!typed.empty() && typed.back() <= u' ') typed.remove_suffix(1);
    // The length is taken after trailing blanks are dropped: "*.t" followed by three spaces counts
    // as 3 and gives way to the default. The slot is set before the list is built from it.
    storeInCurrentSlot(typed.size() < shortestMask ? std::u16string_view(defaultMask()) : typed);
    bool appending = ui.appendMode == 1;
    if (!appending) buildPlayList();
    else if (makeStoreToAppendTo()) appendPlayList();
    // Called even when the mode is unchanged, because it also redraws the counter with the new
    // list count.
    relabelFileButtons(ui.appendMode);
    Sleep(pressedMs);
    return appending;
}

// The list saved under the typed name. True when the page is to stay open (nothing saved).
bool saveList(WCHAR* name) {
    WaitCursor waiting;
    listModel.listSaving = 1;
    uint32_t result = savePlayList(name);
    // Results above saveNothing are errors. saveNothing itself shows no message, but like them it
    // keeps the page open.
    if (result > saveNothing && library.maskEdit) {
        showMask(u"*** Error");
        // Paints the message before the sleep; the name written back below then replaces it in the
        // box.
        UpdateWindow(library.maskEdit);
        Sleep(errorShownMs);
    }
    storeInCurrentSlot(name);
    listModel.listSaving = 0;
    return result != saveDone;
}

void apply(HWND window) {
    drawElements(nullptr, elementApplyButton, 1, 1);
    // Starts out empty, so without a mask box fillList falls back to the default mask.
    WCHAR typed[saveNameChars] = {};
    if (library.maskEdit) GetWindowTextW(library.maskEdit, typed, maskReadChars + 1);
    bool stayOpen = false;
    if (!ui.saveListMode) stayOpen = fillList(typed);
    else if (!settings.browseFiles) stayOpen = saveList(typed);
    drawElements(nullptr, elementApplyButton, 1, 0);
    if (!stayOpen) leavePage(window);
}

void toggleMode(HWND window) {
    // Any nonzero value counts as 1 before the flip, so the result is 0 or 1.
    settings.browseFiles = 1 - (settings.browseFiles ? 1 : 0);
    setModeLook();
    showPressedAWhile(elementModeButton);
    rebuildPage(window);
}

void toggleSaveOrRecurse() {
    if (settings.browseFiles) {
        settings.recurse = settings.recurse ? 0 : 1;
    } else {
        ui.saveListMode = ui.saveListMode ? 0 : 1;
        // Saving and appending exclude each other; toggleAppend keeps the same rule from its side
        // by staying at 0 while SAVELST is on.
        if (ui.saveListMode && ui.appendMode == 1) {
            ui.appendMode = 0;
            relabelFileButtons(ui.appendMode);
        }
    }
    setSaveOrRecurseLook();
    showPressedAWhile(elementRecurseButton);
}

void toggleAppend() {
    ui.appendMode = ui.saveListMode ? 0 : 1 - (ui.appendMode ? 1 : 0);
    relabelFileButtons(ui.appendMode);
}

void press(HWND window, int element) {
    switch (element) {
        case elementModeButton: toggleMode(window); break;
        case elementRecurseButton: toggleSaveOrRecurse(); break;
        case elementApplyButton: apply(window); break;
        case elementCancelButton:
            showPressedAWhile(elementCancelButton);
            leavePage(window);
            break;
        case elementReplaceButton: toggleAppend(); break;
        default: break;
    }
}

}  // namespace

LRESULT filePageStylus(HWND window, UINT message, int x, int y) {
    // The keyboard icon answers to the lift, the buttons to the stylus-down, so one tap does not
    // set off both.
    if (message == WM_LBUTTONUP && x >= keyboardLeft && x < keyboardRight && y >= keyboardTop && y < keyboardBottom) {
        toggleInputPanel();
        return 0;
    }
    if (message != WM_LBUTTONDOWN) return 0;
    // Below y 100 only the REPLACE button and the counter go on. The counter is not in
    // buttonOrder, so a press there acts only where a button covers the point too.
    if (y > buttonRowBottom && !insideOpen(elementReplaceButton, x, y) && !insideOpen(elementCounter, x, y)) return 0;
    for (int element : buttonOrder) {
        if (insideClosed(element, x, y)) {
            press(window, element);
            break;
        }
    }
    return 0;
}
