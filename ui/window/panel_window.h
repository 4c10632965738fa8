#pragma once
// The panel window: its class "Orvix" and its creation.

#include <cstdint>

#include "platform/gdi/handles.h"

inline constexpr char16_t PANEL_CLASS[] = u"Orvix";

// Creates the brushes and pens (the palette follows `colourDisplay`), registers the class and
// the common controls' classes. Returns 0, or the error of the class registration.
uint32_t registerPanelClass(HINSTANCE instance);

// Creates the panel window with its DC, fonts, tree images, element layout and play-list view,
// brings it to the front at full screen, paints it and builds the first play list. On a failure it shows
// "rc=<code> [0x<code>]" and "Missing font?" in a box captioned "Cannot create instance" and
// posts WM_QUIT. Returns 0 or the failure's code (1 when the window itself could not be made).
uint32_t createPanelWindow(HINSTANCE instance);
