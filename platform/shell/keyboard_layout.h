#pragma once
// The keys of the drawn input panel: four rows of twelve 20 x 20 cells, 80 pixels above the
// screen's bottom strip of 26 pixels, where the hand-held keeps its menu bar: what a program
// draws in that strip (a keyboard icon that lowers the panel again) stays within reach while
// the panel is up. Used inside platform/ only.

#include <vector>

#include "platform/gdi/geometry.h"

namespace platform {

inline constexpr int INPUT_PANEL_HEIGHT = 80;
inline constexpr int MENU_BAR_HEIGHT = 26;
inline constexpr int INPUT_PANEL_TOP = SCREEN_HEIGHT - MENU_BAR_HEIGHT - INPUT_PANEL_HEIGHT;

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
