#pragma once
// The settings store: the user's choices kept in the registry key
// HKEY_CURRENT_USER\Software\Tessaly\mp3\v3 between runs.

#include <cstdint>

#include "platform/types.h"

inline constexpr const WCHAR* SETTINGS_KEY = u"Software\\Tessaly\\mp3\\v3";
inline constexpr uint32_t SETTINGS_LOAD_FULL = 1;      // defaults, stored values, normalisation
inline constexpr uint32_t SETTINGS_LOAD_DEFAULTS = 2;  // defaults only

// Puts every setting to its built-in default and, in the full mode, reads the stored values
// with their checks and normalises the options left unset. Opening the key is tried three
// times a second apart; then a beep, and the defaults stand. Returns the status of the last
// value read ("fmask"), 2 when the key could not be opened, 0 for the defaults-only mode.
uint32_t loadSettings(uint32_t mode);

// Writes the current values back (creating the key; three attempts a second apart, then a
// beep and the error). Returns the status of the last write, or of saving the key when that
// fails.
uint32_t saveSettings();
