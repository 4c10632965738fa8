#pragma once
// The two ends of a settings load: the built-in defaults before the stored values are read,
// and the normalisation of what is still unset afterwards.

// Built-in defaults of the stored settings, the play-list options and the engine's buffer
// settings; marks `audioQuirks` and `panelOptions` unset when they are 0.
void applySettingsDefaults();

// Turns unset options into their values, keeps the play mode to 0 or 4, fills empty
// play-list slots and copies the current preset's Q and centre frequencies into the bands.
void normaliseSettings();
