// The popup menus driven by scripts: tap-and-hold on the play list's header and on the tree.

#include <gtest/gtest.h>

#include <filesystem>

#include "library/folder_tree.h"
#include "library/library_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "platform/controls/header.h"
#include "platform/controls/list_view.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/focus.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "tests/ui/threads/scripted_panel.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"
#include "ui/window/panel_menus.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

// The middle of a header column, on the screen.
POINT onColumn(int column) {
    // The header answers in its own client coordinates, so the middle is worked out there first
    // and only then moved to the screen.
    RECT r{};
    SendMessageW(listModel.listHeader, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(listModel.listHeader, &at);
    return at;
}

// Reads column 0's caption; the zeroed buffer gives an empty string if the header writes nothing.
std::u16string headerCaption() {
    WCHAR text[32] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessageW(listModel.listHeader, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

class MenuTest : public ScriptedPanelTest {
protected:
    void SetUp() override {
        ScriptedPanelTest::SetUp();
        // The names and sizes are picked so that the sort keys disagree: title order starts with
        // Alpha, the bracketed names put Abe before Zed, and by size Beta (1 MB) precedes Alpha (2
        // MB) and Charlie (3 MB). The files must exist before buildFrom makes the list.
        device->write("Music/Beta [Abe].mp3", std::vector<uint8_t>(1048576));
        device->write("Music/Charlie.mp3", std::vector<uint8_t>(3 * 1048576));
        device->write("Music/[Zed] Alpha.mp3", std::vector<uint8_t>(2 * 1048576));
        buildFrom("Music", {"Delta.mp3"});
    }
    // The list menu's item below `downs` presses of the down key (separators are passed over).
    void chooseFromListMenu(int downs) { runScript(holdAt(onColumn(0)) + keysDown(downs) + "key action\n"); }
    // The sort menu opens from column 1, and the number of downs equals the sort key chosen: one
    // press lands on key 1, four on key 4.
    void chooseFromSortMenu(int downs) { runScript(holdAt(onColumn(1)) + keysDown(downs) + "key action\n"); }
};

// Choosing a mode has to move the check mark as well as set playMode, so both items are looked at
// after each choice. Five downs reach random (mode 4), four reach sequence (mode 0).
TEST_F(MenuTest, PlayRandomThenPlaySequenceLeavesOnlySequenceChecked) {
    EXPECT_TRUE(menuItemChecked(ui.listMenu, listMenuSequence));
    chooseFromListMenu(5);
    EXPECT_EQ(settings.playMode, 4u);
    EXPECT_TRUE(menuItemChecked(ui.listMenu, listMenuRandom));
    EXPECT_FALSE(menuItemChecked(ui.listMenu, listMenuSequence));
    chooseFromListMenu(4);
    EXPECT_EQ(settings.playMode, 0u);
    EXPECT_TRUE(menuItemChecked(ui.listMenu, listMenuSequence));
    EXPECT_FALSE(menuItemChecked(ui.listMenu, listMenuRandom));
    // The header's ending: the list has the focus and the current row (the first) is selected.
    EXPECT_EQ(GetFocus(), listModel.listView);
    EXPECT_EQ(SendMessageW(listModel.listView, LVM_GETITEMSTATE, 0, LVIS_SELECTED), static_cast<LRESULT>(LVIS_SELECTED));
}

TEST_F(MenuTest, UncheckAllAndCheckAllTurnEveryRowOver) {
    chooseFromListMenu(3);
    // A row's number is its place in the play order, and 0 means unchecked; checking all again
    // numbers the four rows from 1 to 4.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{0, 0, 0, 0}));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(stateImage(row), uncheckedImage) << row;
    EXPECT_EQ(listModel.checkedCount, 0u);
    EXPECT_EQ(listModel.reloadOrder, 1u);
    chooseFromListMenu(2);
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(listModel.checkedCount, 4u);
}

TEST_F(MenuTest, SortChoicesReorderTheRowsAndRelabelTheHeader) {
    ui.drawnHeader = 0;  // plain captions, which the relabelling writes
    EXPECT_TRUE(menuItemChecked(ui.sortMenu, 3));  // sort key 0 opens on "On seq number"
    // The cases run in turn on one list, so each sort starts from the order the previous one left.
    // Key 3 has no case, being the one already checked at the start.
    struct Case {
        int downs;
        uint32_t key;
        const char16_t* caption;
        std::vector<std::u16string> rows;
    } cases[] = {
        {1, 1, u"Q T", {u"[Zed] Alpha.mp3", u"Beta [Abe].mp3", u"Charlie.mp3", u"Delta.mp3"}},
        {2, 2, u"Q A", {u"Beta [Abe].mp3", u"[Zed] Alpha.mp3", u"Charlie.mp3", u"Delta.mp3"}},
        {4, 4, u"Q S", {u"Delta.mp3", u"Beta [Abe].mp3", u"[Zed] Alpha.mp3", u"Charlie.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        chooseFromSortMenu(c.downs);
        EXPECT_EQ(settings.sortKey, c.key);
        EXPECT_EQ(headerCaption(), c.caption);
        EXPECT_EQ(column(1), c.rows);
        // Exactly one of the four items may be checked: after key 2, items 1, 3 and 4 must all be
        // clear.
        for (UINT k = 1; k <= 4; ++k) EXPECT_EQ(menuItemChecked(ui.sortMenu, k), k == c.key) << k;
    }
}

class TreeMenuTest : public ScriptedPanelTest {
protected:
    // The play list files and the setting are in place before the page opens, since the tests look
    // the items up in the tree as it then stands.
    void SetUp() override {
        ScriptedPanelTest::SetUp();
        device->write("Program Files/Orvix/pl/mine.txt", "\\Music\\a.mp3\r\n");
        device->write("Program Files/Orvix/pl/keep.m3u", "\\Music\\b.mp3\r\n");
        settings.browseFiles = 0;
        openFilePage();
    }
    std::string holdOn(const char16_t* text) {
        HTREEITEM item = findItem(text);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string. A missing item is therefore reported and the script is
        // still built.
        EXPECT_NE(item, nullptr) << platform::toUtf8(text);
        return holdAt(screenPointOf(item));
    }
};

TEST_F(TreeMenuTest, DeleteRemovesThePlayListFileAndItsItem) {
    // Two downs reach Delete, one down reaches the item that changes nothing, as the next test
    // uses it. The second file shows that only the held item goes.
    runScript(holdOn(u"mine.txt") + keysDown(2) + "key action\n");
    EXPECT_FALSE(fs::exists(playListHost("mine.txt")));
    EXPECT_EQ(findItem(u"mine.txt"), nullptr);
    EXPECT_NE(findItem(u"keep.m3u"), nullptr);
    EXPECT_TRUE(fs::exists(playListHost("keep.m3u")));
    EXPECT_EQ(GetMenuItemCount(ui.treeMenu), 0);  // filled for each use only
}

TEST_F(TreeMenuTest, NevermindLeavesTheTreeAsATapWouldAndFoldersOfferNoMenu) {
    std::vector<TreeLine> before = treeLines();
    bool menuShown = false;
    RECT item{};
    // The hold and the keys are separate steps so that the lambda can look for the menu while it
    // is still open; after the action key it would be gone.
    runSteps({{holdOn(u"keep.m3u"), [&] { menuShown = platform::shownMenuItemRect(0, &item); }},
              {keysDown(1) + "key action\n", nullptr}});
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(fs::exists(playListHost("keep.m3u")));
    std::vector<TreeLine> after = treeLines();
    // A differing count ends the test here, which keeps the index below within both vectors.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].text, before[i].text) << i;
    // The held item ends up as the tree's selected one, just as after a plain tap.
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(library.treeView, TVM_GETNEXTITEM, TVGN_CARET, 0)),
              findItem(u"keep.m3u"));
    EXPECT_EQ(GetMenuItemCount(ui.treeMenu), 0);

    // The folder's item text begins with a space that its name on disk does not have. No keys
    // follow, as no menu should be there to take them, and the lambda overwrites menuShown, so the
    // true from the first hold cannot linger.
    runSteps({{holdOn(u" zzztools"), [&] { menuShown = platform::shownMenuItemRect(0, &item); }}});
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(fs::exists(device->host("Program Files/Orvix/pl/zzztools")));
}

}  // namespace
}  // namespace ui_test
