#pragma once
// Opening the store's key, with the retries and the beep both directions use.

#include "platform/registry/registry.h"

// Opens (or, with `create`, creates) the settings key: up to three attempts, 1000 ms apart;
// after the third failure a default beep. 0 or the last attempt's status.
LONG openSettingsKey(bool create, HKEY* key);
