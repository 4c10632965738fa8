/*
 * Turns four strings into the table of keys that the input panel paints and hit-tests. The table
 * is built once, on first use, and does not change afterwards, so a key's index can stand for the
 * key between calls.
 */
#include "platform/shell/keyboard_layout.h"

#include <string_view>

#include "platform/gdi/region.h"

namespace platform {
namespace {

constexpr int cell = 20;

// One string per row; '\b' is backspace, '^' shift, and a run of blanks one wide space bar.
constexpr std::u16string_view rows[] = {u"1234567890\\\b", u"qwertyuiop*?", u"asdfghjkl:._", u"^zxcvbnm   /"};

std::vector<PanelKey> build() {
    std::vector<PanelKey> keys;
    for (int r = 0; r < 4; ++r) {
        std::u16string_view row = rows[r];
        for (size_t i = 0; i < row.size(); ++i) {
            PanelKey k;
            size_t width = 1;
            if (row[i] == u'\b') {
                k.kind = PanelKey::Kind::Backspace;
            } else if (row[i] == u'^') {
                k.kind = PanelKey::Kind::Shift;
            } else {
                k.character = row[i];
                while (row[i] == u' ' && i + width < row.size() && row[i + width] == u' ') ++width;
            }
            int left = static_cast<int>(i) * cell;
            k.cell = RECT{left, r * cell, left + static_cast<int>(width) * cell, (r + 1) * cell};
            keys.push_back(k);
            // Skips the blanks already merged: i goes from 8 to 10, and the loop's own step then
            // reaches '/' at column 11.
            i += width - 1;
        }
    }
    return keys;
}

}  // namespace

const std::vector<PanelKey>& panelKeys() {
    static const std::vector<PanelKey> keys = build();
    return keys;
}

int panelKeyAt(int x, int y) {
    const auto& keys = panelKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (rectContains(keys[i].cell, x, y)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform
