#pragma once
// The user interface's share of the process state: the panel window, the page shown, the
// pressed elements, the display, the drawing objects and resources, and the entry points of
// the optional shell library. Everything here belongs to the user-interface thread.

#include <cstdint>

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"
#include "platform/shell/gesture.h"
#include "platform/user/types.h"

// A handler's answer for a message it did not handle: the dispatcher then runs the default
// window procedure.
inline constexpr LRESULT NOT_HANDLED = 0x7734BEEF;

// Pages of the panel (`panelPage`).
inline constexpr uint32_t pageFile = 1;
inline constexpr uint32_t pageEqualizer = 2;
inline constexpr uint32_t pageId = 3;

// Where the pages draw their content, below the tab row (in client coordinates).
inline constexpr RECT PAGE_AREA{0, 21, 240, 98};

inline constexpr int PANEL_BRUSHES = 22;
inline constexpr int PANEL_PENS = 19;
inline constexpr int PANEL_FONTS = 12;
inline constexpr int MAX_SUBCLASSED = 24;  // list view, tree, edit box and 18 track bars

inline constexpr uint32_t noTabDown = 4444;

using FullScreenFunction = BOOL (*)(HWND window, DWORD flags);
using GestureFunction = DWORD (*)(SHRGINFO* info);

struct SubclassedChild {
    HWND window;
    WNDPROC savedProcedure;
};

struct UiState {
    HWND mainWindow;
    HDC panelDC;  // the panel window's DC, kept for the life of the process
    HINSTANCE instance;

    uint32_t windowActive;
    uint32_t fullScreen;
    uint32_t sipAutoOff;
    DWORD activatedAt;  // GetTickCount() at the latest activation
    uint32_t tickCount;  // 980 ms ticks since start
    uint32_t closing;  // the close has begun

    uint32_t panelPage;  // pageFile, pageEqualizer or pageId
    uint32_t filePageShown;
    uint32_t panelArmed;  // a stylus message has arrived
    uint32_t tabPressedMask;
    uint32_t tabDownElement = noTabDown;
    uint32_t transportPressedMask;
    uint32_t drawnHeader = 1;  // the play list's header draws its own captions

    // The file page: how often its keyboard icon was toggled (odd: the input panel down and the
    // tree tall), its SAVELST and APPEND modes, and the append mode its buttons show (none yet
    // until they are first relabelled).
    uint32_t sipToggleCount;
    uint32_t saveListMode;
    uint32_t appendMode;
    uint32_t shownAppendMode = 0xFFFFFFFF;

    // Display power.
    uint32_t displayOff;
    uint32_t displayKeySeen;  // set while the display key is being handled
    DWORD lastPowerRequestAt;
    uint32_t lastPowerRequest = 0xFFFFFFFF;  // none yet

    HMENU listMenu, sortMenu, treeMenu;
    HIMAGELIST treeImageList;

    // Drawing objects (indices as the painter uses them; unused slots stay null).
    HBRUSH brushes[PANEL_BRUSHES];
    HPEN pens[PANEL_PENS];
    HFONT fonts[PANEL_FONTS];
    bool largeFontOwned;  // fonts[11] is a font of its own, not fonts[1]

    // Resources loaded at start-up.
    HICON programIcon;     // icon 101
    HBITMAP gradient;      // bitmap 103, 240 x 34
    HBITMAP keyboardIcon;  // bitmap 105, 22 x 14

    // The shell library's entry points; either may be missing.
    FullScreenFunction shFullScreen;
    GestureFunction shRecognizeGesture;

    // The procedures behind the ones the panel put in front of the play list's header, the
    // file page's tree and its mask box.
    WNDPROC listHeaderBase, treeViewBase, maskEditBase;

    // Children whose window procedure was replaced, given back at WM_DESTROY.
    SubclassedChild subclassed[MAX_SUBCLASSED];
    uint32_t subclassedCount;
};

extern UiState ui;

// Replaces a child's window procedure and remembers the old one for the panel's destruction.
// Returns the old procedure (null when it could not be replaced or no slot is left).
WNDPROC subclassChild(HWND child, WNDPROC procedure);

// Gives every subclassed child its saved procedure back, once.
void restoreSubclassedChildren();
