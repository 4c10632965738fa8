#pragma once
// What the screen shows: the framebuffer, black while the display is off, with the wait cursor's
// hourglass and a tap-and-hold ring drawn over it. Both hosts present and save this picture.

#include <cstdint>
#include <vector>

namespace platform {

// SCREEN_WIDTH x SCREEN_HEIGHT pixels, 0x00RRGGBB, row by row.
std::vector<uint32_t> shownPicture();

// Changes whenever the picture may have changed.
uint64_t pictureGeneration();

}  // namespace platform
