#pragma once
// The panel with a play list and the file page's tools: the program's folder with its play-list
// folder, the gesture routine, the tree's lines read back, and taps on the page's buttons and
// the tree's items. The platform clock runs ten times faster (the page's pauses are long).

#include <string>
#include <vector>

#include "library/play_entry.h"
#include "platform/controls/tree_view.h"
#include "tests/ui/play_list_fixture.h"

namespace ui_test {

struct TreeLine {
    HTREEITEM item;
    std::u16string text;
    int level;
    int image;
    LPARAM datum;
};

class FilePageTest : public PlayListTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The FILE tab tapped (down and lift on the panel).
    void openFilePage();
    // A stylus-down and lift on an element's middle.
    void tapElement(int element);
    // The host path of a file in the play-list folder.
    std::string playListHost(const std::string& name) const;
};

// Every item of the tree, depth first, with their levels below the root item.
std::vector<TreeLine> treeLines();
// The item whose text is `text` (null when none).
HTREEITEM findItem(const std::u16string& text);
// The item's place on the screen (on its label).
POINT screenPointOf(HTREEITEM item);
// Two taps on the item, as the stylus makes them, each handled before the next.
void doubleTap(HTREEITEM item);
std::u16string maskText();

}  // namespace ui_test
