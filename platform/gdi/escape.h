#pragma once
// Display power through ExtEscape. While the display is off the host shows black; drawing and
// input go on as usual.

#include "platform/gdi/handles.h"

inline constexpr int SETPOWERMANAGEMENT = 0x1803;
inline constexpr int GETPOWERMANAGEMENT = 0x1804;

inline constexpr ULONG VideoPowerOn = 1;
inline constexpr ULONG VideoPowerStandBy = 2;
inline constexpr ULONG VideoPowerSuspend = 3;
inline constexpr ULONG VideoPowerOff = 4;

struct VIDEO_POWER_MANAGEMENT {
    ULONG Length;  // 12
    ULONG DPMSVersion;
    ULONG PowerState;
};

// GETPOWERMANAGEMENT fills the output record (at least 12 bytes) with the display state;
// SETPOWERMANAGEMENT takes the state from the input record (stand-by, suspend and off all
// switch the display off). Returns 1 on success, 0 for an escape that is not offered and -1
// for a bad DC or a record that is too small.
int ExtEscape(HDC dc, int escape, int inputSize, const char* input, int outputSize, char* output);

namespace platform {

bool displayPoweredOn();
void setDisplayPowered(bool on);  // what the power escape does; for hosts and tests

}  // namespace platform
