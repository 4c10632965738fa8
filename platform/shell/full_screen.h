#pragma once
// Full screen: the task bar is a 26-pixel strip at the top of the screen, above the program's
// windows while it is shown. It appears with the first SHFullScreen that shows it.

#include "platform/user/types.h"

inline constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
inline constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
inline constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
inline constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
inline constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
inline constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

inline constexpr int TASK_BAR_HEIGHT = 26;

// Shows or hides the task bar, its start icon and the input-panel button as the flags say (a
// flag pair left out keeps that part as it is). The window is not moved: the program places it.
BOOL SHFullScreen(HWND window, DWORD flags);

namespace platform {

struct ShellBars {
    bool taskBar = false;
    bool startIcon = true;
    bool sipButton = true;  // kept for the program; the input panel itself has no button to draw
};
ShellBars shellBars();

}  // namespace platform
