/*
 * Brings the panel up in two calls. registerPanelClass must run first, because it makes the
 * brushes, the window class and the common controls that createPanelWindow relies on.
 * createPanelWindow then builds the contents step by step; the first nonzero code skips the
 * remaining guarded steps. Once the window exists, the menus, the first paint and the play list
 * follow even after such a failure, which is reported at the end. shellState.startupStage records
 * how far it got.
 */
#include "ui/window/panel_window.h"

#include <iterator>

#include "engine/version.h"
#include "library/build_play_list.h"
#include "library/list_view.h"
#include "platform/controls/common.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"
#include "platform/shell/full_screen.h"
#include "platform/user/focus.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "shell/shell_state.h"
#include "ui/equalizer/equalizer_page.h"
#include "ui/equalizer/track_bars.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/panel_fonts.h"
#include "ui/panel/panel_objects.h"
#include "ui/panel/ui_state.h"
#include "ui/panel/wide_format.h"
#include "ui/screen/panel_activation.h"
#include "ui/screen/window_places.h"
#include "ui/window/header_input.h"
#include "ui/window/panel_dispatch.h"
#include "ui/window/panel_menus.h"

namespace {

// Without WS_VISIBLE the window stays hidden until showAtFullScreen. WS_CLIPCHILDREN keeps the
// panel's painting off its child controls.
constexpr DWORD panelStyle = WS_CLIPCHILDREN | WS_BORDER;
constexpr WORD treeImagesBitmap = 104;
constexpr int treeImageSize = 16, treeImageCount = 11;
// White pixels of the bitmap become transparent.
constexpr COLORREF treeImageMask = 0xFFFFFF;

void stage(uint32_t number) { shellState.startupStage = number; }

void makeTreeImages() {
    HBITMAP images = LoadBitmapW(ui.instance, MAKEINTRESOURCEW(treeImagesBitmap));
    ui.treeImageList = ImageList_Create(treeImageSize, treeImageSize, ILC_MASK, treeImageCount, 0);
    // The image list takes a copy, so the bitmap can be deleted below. A missing bitmap or list is
    // not counted as a failure.
    if (ui.treeImageList && images) ImageList_AddMasked(ui.treeImageList, images, treeImageMask);
    if (images) DeleteObject(images);
}

void showAtFullScreen(HWND window) {
    SetForegroundWindow(window);
    ui.fullScreen = 1;
    shellFullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    // This is the step that makes the window visible.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SWP_SHOWWINDOW);
}

void reportFailure(uint32_t code) {
    WCHAR text[64];
    // Shows the code in decimal and in hexadecimal: 26 reads "rc=26 [0x1A]".
    formatWide(text, std::size(text), "rc=%u [0x%X]\n\nMissing font?", code, code);
    MessageBoxW(ui.mainWindow, text, u"Cannot create instance", MB_OK);
    // Posted after the message box has closed, so the box's own message loop does not meet it. If
    // no window was made, the null handle puts WM_QUIT in the calling thread's queue.
    PostMessageW(ui.mainWindow, WM_QUIT, 0, 0);
}

}  // namespace

uint32_t registerPanelClass(HINSTANCE instance) {
    createBrushesAndPens(settings.colourDisplay);
    // The class has no background brush, so the background is left to paintPanel.
    WNDCLASSW panelClass{};
    panelClass.lpfnWndProc = panelWindowProc;
    panelClass.hInstance = instance;
    panelClass.lpszClassName = PANEL_CLASS;
    if (RegisterClassW(&panelClass) == 0) return GetLastError();
    // The list view, the tree, the track bars (and the up-down class, asked for as ever).
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);  // a failure leaves those controls out; the panel still runs
    return 0;
}

uint32_t createPanelWindow(HINSTANCE instance) {
    // Set before the steps below, as makeTreeImages loads its bitmap from this instance.
    ui.instance = instance;
    WCHAR title[32];
    formatWide(title, std::size(title), "Orvix v%u.%u.%u.%u", versionMajor, versionMinor, versionBuild, versionRevision);
    ui.mainWindow = CreateWindowExW(0, PANEL_CLASS, title, panelStyle, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, nullptr,
                                    nullptr, instance, nullptr);
    uint32_t code = 0;
    if (!ui.mainWindow) {
        code = 1;
    } else {
        // Kept for the life of the panel: drawTransport uses it when it is given no DC.
        ui.panelDC = GetDC(ui.mainWindow);
        stage(7730);
        code = createFonts();
        stage(7740);
        if (code == 0) makeTreeImages();
        stage(7750);
        if (code == 0) code = layoutPanel();
        stage(7760);
        if (code == 0) code = createTrackBars(ui.mainWindow);
        // The bars are made hidden; the page the window opens on shows its own.
        if (code == 0 && ui.panelPage == pageId) showVolumeControl(true);
        if (code == 0) code = createListView();
        // Has to follow createListView, since it acts only when listModel.listHeader is set.
        if (code == 0) takeHeaderInput();
        stage(7770);
        createPanelMenus();
        stage(7780);
        showAtFullScreen(ui.mainWindow);
        stage(7781);
        // Paints at once instead of waiting for the message loop, so the time taken next is that
        // of a finished first paint.
        UpdateWindow(ui.mainWindow);
        LARGE_INTEGER painted{};
        QueryPerformanceCounter(&painted);
        shellState.panelPaintedAt = painted.QuadPart;
        stage(7783);
        // Runs last, so the panel is already on screen while the list is built.
        buildPlayList();
    }
    if (code != 0) reportFailure(code);
    stage(7799);
    return code;
}
