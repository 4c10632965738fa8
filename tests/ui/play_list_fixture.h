#pragma once
// The panel with its play list built from files in the test's device, and helpers to read the
// rows back.

#include <string>
#include <vector>

#include "tests/ui/panel_fixture.h"

namespace ui_test {

class PlayListTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes small files into `folder` (relative to the root) and builds the list from the mask
    // "\\<folder>\\*.mp3".
    void buildFrom(const std::string& folder, const std::vector<std::string>& names);
    void setMask(const std::u16string& mask);

    // Column `column` of every row, top to bottom.
    static std::vector<std::u16string> column(int column);
    // The play-order numbers of the rows (0 for none) and the file names in number order.
    static std::vector<uint32_t> numbers();
    static std::vector<std::u16string> namesByNumber();
    static uint32_t stateImage(int row);
    static int rowCount();
    // The name of the entry with this index.
    static std::u16string nameOf(int32_t index);
};

}  // namespace ui_test
