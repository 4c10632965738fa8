#pragma once
// The bits of `panelOptions` (the setting "noicon"), for every layer that reads them.

#include <cstdint>

inline constexpr int32_t optionNoCloseBeep = 0x2;        // the close tab gives no beep
inline constexpr int32_t optionNoPlayKeys = 0x8;         // play/pause and next keys do nothing
inline constexpr int32_t optionNoPlayKeysInDark = 0x10;  // the same while the display is off
inline constexpr int32_t optionNoVolumeKeysInDark = 0x20;
inline constexpr int32_t optionNoActionKey = 0x80;
inline constexpr int32_t optionKeepId3Tag = 0x800;     // keep a copy of a leading ID3v2 tag
inline constexpr int32_t optionPlainHeader = 0x10000;  // the list header gets plain captions
