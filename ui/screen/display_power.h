#pragma once
// Switching the display on and off through the display driver.

#include <cstdint>

inline constexpr uint32_t displayOffRequest = 0;
inline constexpr uint32_t displayOnRequest = 1;
inline constexpr uint32_t displayReadRequest = 4;
inline constexpr uint32_t displayForceOnRequest = 666;

// Request 0 switches the display off, 1 on, 4 only reads its state, 666 switches it on
// whatever it is. An off and an on request (in either order) between 333 and 1000 ms apart
// leave it on. `displayOff` follows the state read back. Switching on also puts the panel
// window back in front at full screen. Returns 99 when the display was switched on, else 0.
uint32_t setDisplayPower(uint32_t request);
