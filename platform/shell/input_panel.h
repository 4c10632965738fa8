#pragma once
// The input panel (SIP): a drawn keyboard 80 pixels high just above the screen's bottom strip of
// 26 pixels (where the hand-held keeps its menu bar), above every window while it is up. Its
// keys type into the focus window as characters (WM_CHAR after TranslateMessage); its backspace
// key is VK_BACK; shift makes the next letter a capital.

#include "platform/user/types.h"

inline constexpr DWORD SIPF_OFF = 0x0;
inline constexpr DWORD SIPF_ON = 0x1;

struct SIPINFO {
    DWORD cbSize;  // 48 as on the hand-held, or sizeof(SIPINFO)
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // the screen less the task bar and the panel
    RECT rcSipRect;         // where the panel is (or would be)
    DWORD dwImDataSize;
    void* pvImData;
};

// Raises (SIPF_ON) or lowers (SIPF_OFF) the panel.
BOOL SipShowIM(DWORD flags);

// Fills the record; FALSE with ERROR_INVALID_PARAMETER for a wrong size.
BOOL SipGetInfo(SIPINFO* info);
