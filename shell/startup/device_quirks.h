#pragma once
// What the device's OEM information says about its audio.

#include <cstdint>
#include <string_view>

// The audio quirk bits for an OEM information string: 1 for the iPAQ models 3100 to 3899,
// which must not be paused while the first buffers are queued and want a longer tail;
// 0 for everything else.
int32_t audioQuirksFor(std::u16string_view oemInfo);

// Reads the OEM information (128 characters) and sets `audioQuirks` to 1 when it asks for it.
void readDeviceQuirks();
