#pragma once
// The two ends of a settings load: the built-in defaults before the stored values are read,
// and the normalisation of what is still unset afterwards.

#include <cstdint>

// The colours a colour display starts with (COLORREF values): the panel's scheme and the list.
inline constexpr int32_t defaultSchemeText = 0xF0F0F0, defaultSchemeBack = 0x000060;
inline constexpr int32_t defaultListText = 0x000000, defaultListBack = 0x60D0E0;

// The volume step (0..63) a first start plays at.
inline constexpr uint32_t defaultVolume = 57;

// Built-in defaults of the stored settings, the play-list options and the engine's buffer
// settings; marks `audioQuirks` and `panelOptions` unset when they are 0.
void applySettingsDefaults();

// Turns unset options into their values, keeps the play mode to 0 or 4, fills empty
// play-list slots and copies the current preset's Q and centre frequencies into the bands.
void normaliseSettings();
