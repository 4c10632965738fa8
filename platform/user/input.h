#pragma once
// The hand-held's input as the hosts deliver it: the stylus, the keys and the application
// buttons, in screen pixels. The SDL host, the headless host's test API and the script runner
// all come in here; the window layer then routes the input as messages (see messages.h).

#include <string>

#include "platform/gdi/geometry.h"
#include "platform/user/types.h"

namespace platform {

// A stylus press at (x, y). `holdGesture` marks a press that is a tap-and-hold at once (the
// right mouse button), so that the gesture recogniser does not wait for it.
void stylusDown(int x, int y, bool holdGesture = false);
void stylusMove(int x, int y);  // only while the stylus is down
void stylusUp(int x, int y);

// The mouse wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) over the
// screen point (x, y): WM_MOUSEWHEEL to the window there, unless a modal window holds the input.
void rollWheel(int x, int y, int delta);

// A key press (WM_KEYDOWN then WM_KEYUP) for the focus window.
void pressKey(UINT key);
// A typed character for the focus window (a key-down that TranslateMessage turns into WM_CHAR).
void typeCharacter(char16_t character);
// An application button or the display key: WM_HOTKEY to the main window. Like the hand-held,
// it switches a dark display on first.
void pressHardwareButton(UINT key);

struct StylusState {
    bool down = false;
    POINT at{0, 0};       // screen position
    POINT downAt{0, 0};   // where the press began
    uint32_t press = 0;   // counts presses; changes with every stylusDown
    bool holdGesture = false;
};
StylusState stylusState();

// Waits until the stylus state changes from `seen` (a lift, a move or a new press) or
// `milliseconds` of platform time pass; returns the state then.
StylusState waitForStylusChange(const StylusState& seen, DWORD milliseconds);

// The press whose stylus-down the calling thread took from its queue last: the one a window
// procedure handling WM_LBUTTONDOWN is looking at.
uint32_t pressBeingHandled();

// True when the focus window is an edit box (class "EDIT"), which takes typed text as it is;
// elsewhere the hosts turn "+" and "-" into the volume keys.
bool focusTakesText();

// The main window: the first top-level window the program created that still exists.
HWND mainWindow();

// The main window's text as the window keeps it, read without a message to the window's
// thread, which may be busy for a while (a host asks it on its own thread); empty without one.
std::u16string mainWindowText();

// While a modal platform window (a menu, a message box) is up, it takes all stylus and key
// input. Null ends the grab.
void setInputGrab(HWND window);

}  // namespace platform
