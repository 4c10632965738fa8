#pragma once
// The screen behind all windows. Used inside platform/ only.

#include "platform/gdi/region.h"

namespace platform {

// Paints the desktop colour into the given screen pixels.
void paintDesktop(const Region& area);

}  // namespace platform
