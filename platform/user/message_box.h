#pragma once
// Message boxes: a modal box drawn above every window with its caption, icon, text and an OK
// button. It takes the stylus and the keys while it is up (OK: a tap on the button, or the
// action key, Return or Escape); the program's windows keep their activation and focus, and the
// calling thread's messages keep running.

#include <string>
#include <vector>

#include "platform/user/types.h"

inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr int IDOK = 1;

// Shows the box and returns IDOK once it is dismissed. Only the OK button is offered: any other
// button set fails with 0 and ERROR_INVALID_PARAMETER. A null caption reads "Error". While the
// box is up the cursor is the arrow (no hourglass over its text); the cursor set before comes
// back when it goes.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace platform {

// Every box shown, in order, for tests and the headless host.
struct MessageBoxRecord {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
};
std::vector<MessageBoxRecord> shownMessageBoxes();
void clearShownMessageBoxes();

// With an answer set (IDOK), boxes are recorded and answered at once without waiting for the
// user; 0 (the default) shows them and waits.
void setMessageBoxAnswer(int answer);

// Ends the box that is up now, from any thread; false when none is up.
bool dismissMessageBox();

// Where the OK button of the box now up lies on the screen; false when none is up.
bool shownMessageBoxButton(RECT* screenRect);

}  // namespace platform
