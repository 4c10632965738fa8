/*
 * Defines the one settings record that load, save and log share.
 */
#include "settings/settings_state.h"

SettingsState settings;
