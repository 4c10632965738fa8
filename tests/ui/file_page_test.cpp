// The file page end to end through the headless host: the FILE tab, the tree, the mask box and
// the page's buttons.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/buffer_memory.h"
#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/folder_tree.h"
#include "library/library_state.h"
#include "library/list_rows.h"
#include "library/play_list.h"
#include "library/playlist_folder.h"
#include "platform/controls/list_view.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/wide_text.h"
#include "platform/shell/input_panel.h"
#include "platform/user/dispatch.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "settings/settings_state.h"
#include "tests/ui/file_page_fixture.h"
#include "ui/equalizer/track_bars.h"
#include "ui/file_page/file_page.h"
#include "ui/panel/panel_elements.h"
#include "ui/panel/ui_state.h"
#include "ui/window/player_notify.h"

namespace ui_test {
namespace {

std::string utf8(const std::u16string& s) { return platform::toUtf8(s); }
std::string elementText(int element) { return utf8(panelElements[element].text); }

// Texts and levels of the tree's lines, as "level:text".
std::vector<std::string> outline() {
    std::vector<std::string> out;
    for (const TreeLine& line : treeLines()) out.push_back(std::to_string(line.level) + ":" + utf8(line.text));
    return out;
}

// The lines are kept in a static vector that each call refills, so a returned pointer is valid
// just until the next call. Use it at once, and do not hold two results together. Null means that
// no line has this text.
const TreeLine* lineOf(const std::u16string& text) {
    static std::vector<TreeLine> lines;
    lines = treeLines();
    for (const TreeLine& line : lines) {
        if (line.text == text) return &line;
    }
    return nullptr;
}

// The tree keeps a pointer to an item's path in its lParam; this reads it as zero-terminated wide
// text, so it has to be called while the page's tree data is alive.
std::u16string datumText(const TreeLine* line) { return line ? reinterpret_cast<const WCHAR*>(line->datum) : u"(none)"; }

// Adds a sub-folder with one more song, a text file and an empty folder to the two songs. The last
// two should stay out of the tree, and the list built here has three rows, as the song in the
// sub-folder counts too.
class MusicPage : public FilePageTest {
protected:
    void SetUp() override {
        FilePageTest::SetUp();
        device->write("Music/Sub/c.mp3", "data");
        device->write("Music/readme.txt", "text");
        device->folder("Music/Empty");
        buildFrom("Music", {"a.mp3", "b.mp3"});
    }
};

TEST_F(MusicPage, TheFileTabShowsTheFolderTreeInPlaceOfTheList) {
    openFilePage();
    EXPECT_EQ(ui.filePageShown, 1u);
    EXPECT_FALSE(IsWindowVisible(listModel.listView));
    EXPECT_FALSE(IsWindowEnabled(listModel.listView));
    EXPECT_FALSE(IsWindowEnabled(listModel.listHeader));
    EXPECT_FALSE(IsWindowVisible(trackBars.volumeBar.window));
    EXPECT_TRUE(IsWindowVisible(library.maskEdit));
    EXPECT_EQ(utf8(maskText()), "\\Music\\*.mp3");
    EXPECT_EQ(elementText(elementFileCaption), "MP3 files ");
    EXPECT_EQ(elementText(elementModeButton), "DIR");
    EXPECT_EQ(elementText(elementRecurseButton), "RECURSE ON");
    EXPECT_EQ(elementText(elementApplyButton), "APPLY");
    EXPECT_EQ(elementText(elementCounter), "3/99");

    // Folders and the two links first, files after; the empty folder and the text file are not
    // shown; the root is expanded, its sub-folder not.
    EXPECT_EQ(outline(), (std::vector<std::string>{"0: \\Music", "1: .", "1: ..", "1: Sub", "2:c.mp3", "1:a.mp3",
                                                   "1:b.mp3"}));
    EXPECT_EQ(lineOf(u" \\Music")->image, treeImageOpenFolder);
    EXPECT_EQ(lineOf(u" Sub")->image, treeImageFolder);
    EXPECT_EQ(lineOf(u"a.mp3")->image, 5);
    EXPECT_EQ(lineOf(u" ..")->image, treeImageUp);
    // The link items carry the folder they lead to: the parent for the double dot, the shown
    // folder itself for the single one.
    EXPECT_EQ(utf8(datumText(lineOf(u" .."))), "\\");
    EXPECT_EQ(utf8(datumText(lineOf(u" ."))), "\\Music");
    EXPECT_EQ(GetFocus(), library.treeView);
    RECT tree{};
    GetWindowRect(library.treeView, &tree);
    EXPECT_EQ(tree.top, 98);
    EXPECT_EQ(tree.bottom - tree.top, 114);  // the input panel is up at first

    // Drawn black on the tree's colour, not in the tree's own white.
    POINT label = screenPointOf(findItem(u"b.mp3"));
    int treeColour = 0, white = 0;
    for (int x = label.x - 4; x < label.x + 30; ++x) {
        for (int y = label.y - 2; y < label.y + 8; ++y) {
            COLORREF c = platform::headless::pixel(x, y);
            treeColour += c == 0x60D0E0;
            white += c == 0xFFFFFF;
        }
    }
    EXPECT_GT(treeColour, 0);
    EXPECT_EQ(white, 0);
}

TEST_F(FilePageTest, TheTreeShowsErrorsTheTopAndAnEmptyPlayListFolder) {
    // Takes the tools folder out of the play-list folder, or the last case would not find it
    // empty.
    std::filesystem::remove_all(device->host("Program Files/Orvix/pl/zzztools"));
    device->write("Music/a.mp3", "data");
    struct Case {
        const char* what;
        uint32_t browseFiles;
        std::u16string mask;
        std::vector<std::string> lines;
        int32_t engineStatus;
    } cases[] = {
        {"a missing folder", 1, u"\\gone\\*.mp3",
         {"0: \\gone", "1: .", "1: ..", "1: .ERROR: 3 = no such directory ="}, 3},
        {"a mask without a folder", 1, u"*.mp3", {"0: \\", "1: .", "1: Music", "2:a.mp3"}, 0},
        {"an empty play-list folder", 0, u"*.txt", {"0: PL in \\Program Files\\Orvix\\pl", "1: ."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case; otherwise the 3 from the missing folder would still stand in the
        // cases that expect 0.
        player.engineStatus = 0;
        settings.browseFiles = c.browseFiles;
        *std::copy(c.mask.begin(), c.mask.end(), currentPathSlot()) = 0;
        // The first case opens the page, the later ones rebuild the page that is already open, so
        // both ways of filling the tree are covered.
        onPlayerNotify(panel(), notifyFilePage, ui.filePageShown ? filePageRebuild : filePageShow);
        pump();
        EXPECT_EQ(outline(), c.lines);
        EXPECT_EQ(player.engineStatus, c.engineStatus);
        EXPECT_EQ(elementText(elementRecurseButton), c.browseFiles ? "RECURSE ON" : "SAVELST off");
    }
}

// The box is emptied directly and then filled by key presses, which go to the focused window;
// hence the focus is set before typing, and the queue is handled before returning.
void typeInto(HWND box, const std::string& text) {
    SetWindowTextW(box, u"");
    SetFocus(box);
    platform::headless::type(text);
    platform::pumpPending();
}

TEST_F(MusicPage, DoubleTapAndEnterPutAnItemsMaskIntoTheBox) {
    openFilePage();
    doubleTap(findItem(u" Sub"));
    EXPECT_EQ(utf8(maskText()), "\\Music\\Sub\\*.mp3");
    EXPECT_EQ(utf8(currentPathSlot()), "\\Music\\*.mp3");  // a folder only fills the box
    EXPECT_EQ(lineOf(u" Sub")->image, treeImageOpenFolder);
    // The second double tap folds the item up again, which the icon shows by going back to the
    // closed folder.
    doubleTap(findItem(u" Sub"));
    EXPECT_EQ(lineOf(u" Sub")->image, treeImageFolder);

    // Selecting the item through a message and pressing Enter reaches the same result as a double
    // tap, without touching the screen. A file gives its full path, where a folder gave its path
    // with the mask added.
    SendMessageW(library.treeView, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(findItem(u"a.mp3")));
    SetFocus(library.treeView);
    platform::pressKey(VK_RETURN);
    pump();
    EXPECT_EQ(utf8(maskText()), "\\Music\\a.mp3");

    // " .." becomes the mask, and the page is built anew on it.
    doubleTap(findItem(u" .."));
    pump();
    EXPECT_EQ(utf8(currentPathSlot()), "\\*.mp3");
    EXPECT_EQ(utf8(maskText()), "\\*.mp3");
    std::vector<std::string> lines = outline();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "0: \\");
    EXPECT_NE(lineOf(u" Music"), nullptr);
    // The top folder has no parent, so the link upwards has to be gone.
    EXPECT_EQ(lineOf(u" .."), nullptr);
}

TEST_F(MusicPage, ApplyBuildsTheListFromTheMaskAndClosesThePage) {
    openFilePage();
    doubleTap(findItem(u" Sub"));
    tapElement(elementApplyButton);
    EXPECT_EQ(ui.filePageShown, 0u);
    EXPECT_EQ(column(1), std::vector<std::u16string>{u"c.mp3"});
    // The applied mask is kept in the path slots: this one in slot 12, while saving a play list
    // fills slot 0.
    EXPECT_EQ(utf8(settings.pathSlots[12]), "\\Music\\Sub\\*.mp3");
    EXPECT_TRUE(IsWindowVisible(listModel.listView));
    EXPECT_TRUE(IsWindowEnabled(listModel.listHeader));
    EXPECT_FALSE(IsWindowVisible(library.treeView));
    EXPECT_FALSE(IsWindowVisible(library.maskEdit));
    EXPECT_EQ(ui.panelPage, pageId);
    EXPECT_TRUE(IsWindowVisible(trackBars.volumeBar.window));
    // Closing the page also has to give up the tree's entry table, as the next opening builds a
    // new one.
    EXPECT_EQ(library.treeEntries.entries.data, nullptr);

    // Fewer than five characters: the mode's default mask.
    openFilePage();
    SetWindowTextW(library.maskEdit, u"ab  ");
    tapElement(elementApplyButton);
    EXPECT_EQ(utf8(settings.pathSlots[12]), "*.mp3");
    // A mask without a folder searches from the top, so the songs in both Music and its sub-folder
    // are found.
    EXPECT_EQ(column(1), (std::vector<std::u16string>{u"a.mp3", u"b.mp3", u"c.mp3"}));
}

TEST_F(MusicPage, InAppendModeAddAddsToTheListAndKeepsThePageOpen) {
    device->write("More/x.mp3", "data");
    device->write("More/y.mp3", "data");
    openFilePage();
    tapElement(elementReplaceButton);
    EXPECT_EQ(ui.appendMode, 1u);
    EXPECT_EQ(elementText(elementApplyButton), "ADD");
    EXPECT_EQ(elementText(elementReplaceButton), "APPEND");
    SetWindowTextW(library.maskEdit, u"\\More\\*.mp3");
    tapElement(elementApplyButton);
    EXPECT_EQ(ui.filePageShown, 1u);
    // The three old rows keep their numbers and the two new ones continue at 4 and 5.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(column(1)[4], u"y.mp3");
    EXPECT_EQ(elementText(elementCounter), "5/99");
    tapElement(elementReplaceButton);
    EXPECT_EQ(ui.appendMode, 0u);
    EXPECT_EQ(elementText(elementApplyButton), "APPLY");
    EXPECT_EQ(elementText(elementReplaceButton), "REPLACE");
}

// As at a start whose first build finds nothing: the append makes the store and keeps the
// play mode the menu shows.
TEST_F(FilePageTest, AnAppendToAnEmptyListMakesItsStoreFirst) {
    if (library.shuffleOrder) freeMemory(plainMemory, library.shuffleOrder);
    library.shuffleOrder = nullptr;  // a fresh run has no shuffle table yet
    // A mask on a folder that does not exist: the build reports success but leaves the list
    // without any storage, which is the state the append has to cope with.
    setMask(u"\\gone\\*.mp3");
    ASSERT_EQ(buildPlayList(), 0u);
    ASSERT_EQ(listModel.playList.data, nullptr);
    device->write("More/x.mp3", "data");
    device->write("More/y.mp3", "data");
    openFilePage();
    EXPECT_EQ(elementText(elementCounter), "0/99");
    tapElement(elementReplaceButton);
    SetWindowTextW(library.maskEdit, u"\\More\\*.mp3");
    tapElement(elementApplyButton);
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2}));
    // The store has room for 99 entries, as the counter shows, and the two added ones leave 97
    // free.
    EXPECT_EQ(listModel.reserveSlots, 97u);
    EXPECT_EQ(elementText(elementCounter), "2/99");
    EXPECT_EQ(settings.playMode, playModeSequence);
    EXPECT_EQ(library.shuffleCount, 2u);
}

// Splits each unit into its low byte and then its high byte, the little-endian order of the saved
// file. The mark 0xFEFF at the start becomes FF FE.
std::vector<uint8_t> utf16Bytes(const std::u16string& text) {
    std::vector<uint8_t> out;
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return out;
}

// Starts with three checked songs whose play order differs from their row order, so a save that
// simply went by rows would be noticed. The sizes add up to 1992294 bytes, about 1.9 MiB, which
// the saved file's last line gives as 2.
class SavingPage : public FilePageTest {
protected:
    void SetUp() override {
        FilePageTest::SetUp();
        device->write("Music/a.mp3", std::vector<uint8_t>(1048576));    // 1.1 MiB shown
        device->write("Music/b.mp3", std::vector<uint8_t>(471859));     // 0.5
        device->write("Music/c.mp3", std::vector<uint8_t>(471859));     // 0.5
        setMask(u"\\Music\\*.mp3");
        ASSERT_EQ(buildPlayList(), 0u);
        // Play order b, c, a.
        setRowImage(0, uncheckedImage);
        // Checking a row again puts it at the end of the order. Row 0 goes from number 1 to 3 and
        // the other two move up, so the numbers by row become 3, 1, 2.
        setRowImage(0, checkedImage);
        pump();
        player.currentEntry = -1;
        player.currentRow = -1;
    }

    // Play-list mode, SAVELST on and `name` typed into the box, then APPLY. Gives the texts the
    // box was set to while APPLY ran.
    std::vector<std::string> saveAs(const std::string& name) {
        openFilePage();
        // Tapped just when the page is in the browsing mode, because the button switches between
        // the two modes and a second save in the same test already finds the play-list mode.
        if (settings.browseFiles) tapElement(elementModeButton);
        tapElement(elementRecurseButton);
        EXPECT_EQ(elementText(elementRecurseButton), "SAVELST ON");
        typeInto(library.maskEdit, name);
        // The vector is static and may still hold the texts of an earlier save. The recorder goes
        // in after the typing, so the text set by typeInto is not counted.
        boxTexts.clear();
        boxBefore = reinterpret_cast<WNDPROC>(
            SetWindowLongW(library.maskEdit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recordBoxText)));
        tapElement(elementApplyButton);
        // Puts the box's own procedure back, provided the library still has a box after APPLY.
        if (library.maskEdit) SetWindowLongW(library.maskEdit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(boxBefore));
        return boxTexts;
    }

private:
    // Static, because a window procedure is a plain function and gets no pointer to the test
    // object.
    static inline std::vector<std::string> boxTexts;
    static inline WNDPROC boxBefore = nullptr;
    static LRESULT recordBoxText(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
        // The text is copied at once, as the sender's buffer need not outlive the message. The
        // message then goes on to the old procedure, so the box behaves as before.
        if (message == WM_SETTEXT) boxTexts.push_back(utf8(reinterpret_cast<const WCHAR*>(lParam)));
        return CallWindowProcW(boxBefore, box, message, wParam, lParam);
    }
};

TEST_F(SavingPage, SavedRowsComeBackFromTheTreeAndTheEmptyListFileEmptiesTheList) {
    ASSERT_EQ(namesByNumber(), (std::vector<std::u16string>{u"b.mp3", u"c.mp3", u"a.mp3"}));
    saveAs("mine");
    EXPECT_EQ(ui.filePageShown, 0u);
    std::u16string expected = u"\xFEFF\\Music\\b.mp3\r\n\\Music\\c.mp3\r\n\\Music\\a.mp3\r\n#\r\n"
                              u"# Use #_WC_ as first line to wildcard leading paths automatically when playlist is used\r\n"
                              u"# Opening this text file with PWord may convert it to ANSI\r\n# Files: 3    MB: 2 \r\n";
    // Compared byte by byte, so the byte order mark, the line ends and the order b, c, a are all
    // checked.
    EXPECT_EQ(orvix::testing::TempDevice::read(playListHost("mine.txt")), utf16Bytes(expected));
    EXPECT_EQ(utf8(settings.pathSlots[0]), "\\Program Files\\Orvix\\pl\\mine.txt");
    // A successful save unchecks the rows, so all numbers are 0; the failing saves in the next
    // test have to leave them alone.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(listModel.checkedCount, 0u);
    EXPECT_EQ(settings.playMode, 0u);  // the chooser's state is given back
    EXPECT_EQ(player.currentEntry, -1);
    EXPECT_EQ(player.currentRow, -1);

    openFilePage();
    EXPECT_EQ(elementText(elementRecurseButton), "SAVELST off");
    doubleTap(findItem(u"mine.txt"));
    EXPECT_EQ(utf8(maskText()), "\\Program Files\\Orvix\\pl\\mine.txt");
    tapElement(elementApplyButton);
    // The order comes from the file's lines: a.mp3 is third again, although it was the first row
    // before the save.
    EXPECT_EQ(namesByNumber(), (std::vector<std::u16string>{u"b.mp3", u"c.mp3", u"a.mp3"}));

    openFilePage();
    doubleTap(findItem(u" zzztools"));
    // In play-list mode a folder gives its path with a closing backslash and no mask after it.
    EXPECT_EQ(utf8(maskText()), "\\Program Files\\Orvix\\pl\\zzztools\\");
    doubleTap(findItem(u"zz_empty.txt"));
    tapElement(elementApplyButton);
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(SavingPage, ASaveThatFailsOrSavesNothingKeepsThePageOpenAndTheRowsChecked) {
    struct Case {
        const char* name;
        bool diskFull;
        const char* boxAfter;
    } cases[] = {
        {"zz_empty.txt", false, "zz_empty.txt"},  // refused: the name stays
        {"mine", true, "\\Program Files\\Orvix\\pl\\mine.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.diskFull) platform::fault::failCalls(platform::fault::Point::write, 112, 1000);
        std::vector<std::string> shown = saveAs(c.name);
        // Lifted before anything is checked, so the failing writes cannot reach the CANCEL tap
        // below or the next case.
        platform::fault::clearAll();
        // The box first shows the error and then gets a name back. The refused name returns as
        // typed, while the failed write leaves the full path that the name had been turned into.
        EXPECT_EQ(shown, (std::vector<std::string>{"*** Error", c.boxAfter}));
        EXPECT_EQ(ui.filePageShown, 1u);
        EXPECT_EQ(utf8(maskText()), c.boxAfter);
        EXPECT_EQ(numbers(), (std::vector<uint32_t>{3, 1, 2}));
        EXPECT_EQ(listModel.checkedCount, 3u);
        EXPECT_EQ(listModel.listSaving, 0u);
        // Closes the page, since the next saveAs opens it by tapping the FILE tab and expects to
        // start from a closed one.
        tapElement(elementCancelButton);
    }
    // Nothing checked: nothing saved, and the page stays.
    setRowImage(-1, uncheckedImage);
    saveAs("other");
    EXPECT_EQ(ui.filePageShown, 1u);
    EXPECT_FALSE(std::filesystem::exists(playListHost("other.txt")));
}

// The input panel and the tree as the page shows them: panel up, tree height, toggles.
struct PanelPlace {
    bool up;
    int treeHeight;
    uint32_t toggles;
    // EXPECT_EQ needs an equality operator; the defaulted one compares the members in order.
    bool operator==(const PanelPlace&) const = default;
};

// Found by the test library when it prints a failed comparison, which would otherwise show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const PanelPlace& p) {
    return out << "{" << p.up << ", " << p.treeHeight << ", " << p.toggles << "}";
}

PanelPlace panelPlace() {
    SIPINFO info{};
    // The structure's size has to be filled in before SipGetInfo is called.
    info.cbSize = 48;
    SipGetInfo(&info);
    RECT tree{};
    GetWindowRect(library.treeView, &tree);
    return {(info.fdwFlags & SIPF_ON) != 0, static_cast<int>(tree.bottom - tree.top), ui.sipToggleCount};
}

// Follows one panel through focus changes, icon taps and a repaint, each step starting from the
// state the last one left. The tree is 114 pixels high with the input panel up and 189 with it
// down, so the panel takes 75 rows. In all the states checked here an even toggle count goes with
// a raised panel and an odd one with a lowered panel.
TEST_F(MusicPage, TheKeyboardIconAndTheMaskBoxMoveTheInputPanelAndTheTree) {
    auto focus = [](HWND window) {
        SetFocus(window);
        pump();
    };
    auto tapKeyboardIcon = [] {
        platform::headless::tap(210, 303);
        pump();
    };
    openFilePage();
    EXPECT_EQ(panelPlace(), (PanelPlace{true, 114, 0}));

    // The box keeps a raised panel while it has the focus and lowers it when it loses it.
    focus(library.maskEdit);
    EXPECT_EQ(panelPlace(), (PanelPlace{true, 114, 0}));
    focus(library.treeView);
    EXPECT_EQ(panelPlace(), (PanelPlace{false, 189, 1}));

    // The keyboard icon raises and lowers it; a repaint keeps what the icon chose.
    tapKeyboardIcon();
    EXPECT_EQ(panelPlace(), (PanelPlace{true, 114, 2}));
    // Redraws the whole panel, to show that painting the page neither moves the input panel nor
    // counts as a toggle.
    InvalidateRect(panel(), nullptr, TRUE);
    pump();
    EXPECT_EQ(panelPlace(), (PanelPlace{true, 114, 2}));
    tapKeyboardIcon();
    EXPECT_EQ(panelPlace(), (PanelPlace{false, 189, 3}));

    // Focusing the box raises a lowered panel; with sipAutoOff it lowers a raised one instead.
    focus(library.maskEdit);
    EXPECT_EQ(panelPlace(), (PanelPlace{true, 114, 0}));
    focus(library.treeView);
    ui.sipAutoOff = 1;
    // Raises the input panel without going through the page, so the box gains the focus while it
    // is up, which is the situation sipAutoOff is about.
    SipShowIM(SIPF_ON);
    focus(library.maskEdit);
    EXPECT_EQ(panelPlace(), (PanelPlace{false, 189, 1}));

    // Closing the page lowers it.
    SipShowIM(SIPF_ON);
    tapElement(elementCancelButton);
    EXPECT_FALSE(panelPlace().up);
}

TEST_F(MusicPage, CancelClosesThePageAndWhilePlayingPicksTheSourceByThePlayersState) {
    // In the playing cases the source starts at the opposite of the expected value, so it has to
    // be set by the closing: entry state 5 gives source 0, entry state 0 gives source 1. While
    // stopped, the source keeps its 1.
    struct Case {
        uint32_t playing, entryState, sourceBefore, sourceAfter;
    } cases[] = {{0, 0, 1, 1}, {1, 5, 1, 0}, {1, 0, 0, 1}};
    for (const Case& c : cases) {
        player.sourceIndex = c.sourceBefore;
        openFilePage();
        player.playing = c.playing;
        player.playerEntryState = c.entryState;
        tapElement(elementCancelButton);
        EXPECT_EQ(ui.filePageShown, 0u);
        EXPECT_EQ(player.sourceIndex, c.sourceAfter) << c.playing << " " << c.entryState;
        EXPECT_EQ(rowCount(), 3);  // the list is as it was
    }
    // The player state is shared with the tests that follow, so the values set here are put back
    // to zero.
    player.playing = 0;
    player.playerEntryState = 0;
    player.sourceIndex = 0;
}

}  // namespace
}  // namespace ui_test
