#pragma once
// Virtual-key codes of the hand-held's keys and buttons.

#include "platform/types.h"

inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;  // page up
inline constexpr UINT VK_NEXT = 0x22;   // page down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F23 = 0x86;  // the direction pad's action key
inline constexpr UINT VK_APP1 = 0xC1;  // application buttons 1 to 4
inline constexpr UINT VK_APP2 = 0xC2;
inline constexpr UINT VK_APP3 = 0xC3;
inline constexpr UINT VK_APP4 = 0xC4;
inline constexpr UINT VK_APP5 = 0xC5;  // the display key
inline constexpr UINT VK_APP6 = 0xC6;
inline constexpr UINT VK_VOLUME_UP_KEY = 0xC8;
inline constexpr UINT VK_VOLUME_DOWN_KEY = 0xC9;
// A typed character as a key: the character is in the high word of the key message's lParam.
inline constexpr UINT VK_PACKET = 0xE7;

using SHORT = int16_t;

// The shift key: negative (the high bit set) while it is held. Other keys read 0.
SHORT GetKeyState(int key);

namespace platform {

// The hosts report the shift key here, before the key it modifies.
void setShiftKey(bool down);

// The character a key-down types (what TranslateMessage turns into WM_CHAR), or 0.
char16_t characterOfKey(UINT key, LPARAM lParam);

}  // namespace platform
