#pragma once
// The keys of the drawn input panel: four rows of twelve 20 x 20 cells in the bottom 80 pixels
// of the screen. Used inside platform/ only.

#include <vector>

#include "platform/gdi/geometry.h"

namespace platform {

inline constexpr int INPUT_PANEL_HEIGHT = 80;
inline constexpr int INPUT_PANEL_TOP = SCREEN_HEIGHT - INPUT_PANEL_HEIGHT;

struct PanelKey {
    enum class Kind { Character, Backspace, Shift };
    Kind kind = Kind::Character;
    char16_t character = 0;  // lower case for letters
    RECT cell{};             // panel client coordinates
};

const std::vector<PanelKey>& panelKeys();

// The key under a point of the panel, or -1.
int panelKeyAt(int x, int y);

}  // namespace platform
