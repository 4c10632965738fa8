/*
 * Builds a real play list from small files and reads its rows back through messages to the list
 * view, so tests compare what the control holds and not just the model. Settings and the path mask
 * go in first, then buildPlayList runs, then the readers are of use. The number readers work on
 * the text of column 0, while nameOf looks into the list in memory.
 */
#include "tests/ui/play_list_fixture.h"

#include <algorithm>
#include <map>

#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/list_rows.h"
#include "library/list_texts.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/user/message_queue.h"
#include "settings/settings_state.h"

namespace ui_test {

void PlayListTest::SetUp() {
    settings.browseFiles = 1;
    settings.recurse = 1;
    settings.skipNetworkFolder = 1;
    settings.sortKey = 0;
    settings.playMode = 0;
    settings.artistMarks = 0x005D005B;
    settings.listTextColour = 0x000000;
    // The row drawing test looks for exactly this value, so the two have to change together.
    settings.listBackColour = 0x60D0E0;
    player.sourceIndex = 0;
    player.orderRow = 0;
    player.orderRowValid = 0;
    // Points at a folder the tests do not fill, until buildFrom or a test sets a mask of its own.
    setMask(u"\\nothing\\*.mp3");
    PanelTest::SetUp();
}

void PlayListTest::TearDown() {
    // The list goes while its window still exists. The counters below live in globals and would
    // otherwise carry over into the next test.
    releasePlayList();
    listModel.checkedCount = 0;
    listModel.currentOrder = 0;
    listModel.reloadOrder = 0;
    listModel.shufflePosition = 0;
    listModel.listSaving = 0;
    settings.browseFiles = 0;
    settings.playMode = 0;
    settings.sortKey = 0;
    PanelTest::TearDown();
}

// std::copy returns the position after the last character, where the terminator goes. The mask and
// its terminator must fit into slot 12.
void PlayListTest::setMask(const std::u16string& mask) {
    *std::copy(mask.begin(), mask.end(), settings.pathSlots[12]) = 0;
}

void PlayListTest::buildFrom(const std::string& folder, const std::vector<std::string>& names) {
    // Files stay until the device goes, so a second call for the same folder also finds those of
    // the first.
    for (const std::string& name : names) device->write(folder + "/" + name, "data");
    std::u16string mask = u"\\";
    // Widens one char to one UTF-16 unit, so the folder name has to be ASCII.
    mask.append(folder.begin(), folder.end());
    mask += u"\\*.mp3";
    setMask(mask);
    ASSERT_EQ(buildPlayList(), 0u);
    pump();
}

std::vector<std::u16string> PlayListTest::column(int column) {
    std::vector<std::u16string> out;
    for (int row = 0; row < rowCount(); ++row) {
        // Holds 299 characters and the terminator; longer text comes back cut.
        WCHAR text[300] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(listModel.listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        out.emplace_back(text);
    }
    return out;
}

std::vector<uint32_t> PlayListTest::numbers() {
    std::vector<uint32_t> out;
    for (const std::u16string& text : column(0)) out.push_back(parseOrderNumber(text.c_str()));
    return out;
}

// The map puts the names in number order and rows without a number are skipped: a, b, c with the
// numbers 3, 1, 2 give b, c, a. Two rows with the same number would leave one name, so a duplicate
// shows up as a shorter result.
std::vector<std::u16string> PlayListTest::namesByNumber() {
    std::map<uint32_t, std::u16string> byNumber;
    std::vector<std::u16string> names = column(1);
    std::vector<uint32_t> n = numbers();
    for (size_t row = 0; row < n.size(); ++row) {
        if (n[row]) byNumber[n[row]] = names[row];
    }
    std::vector<std::u16string> out;
    for (auto& [number, name] : byNumber) out.push_back(name);
    return out;
}

// The state image index starts at bit 12, so 0x2000 becomes 2 (checked) and 0x1000 becomes 1
// (unchecked).
uint32_t PlayListTest::stateImage(int row) {
    return static_cast<uint32_t>(SendMessageW(listModel.listView, LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                                              LVIS_STATEIMAGEMASK)) >> 12;
}

int PlayListTest::rowCount() { return static_cast<int>(SendMessageW(listModel.listView, LVM_GETITEMCOUNT, 0, 0)); }

// Takes an entry index, not a row. The chooser's -1 and indexes past the end give "(none)" and
// never reach entryAt.
std::u16string PlayListTest::nameOf(int32_t index) {
    if (index < 0 || static_cast<uint32_t>(index) >= listModel.playList.count) return u"(none)";
    return entryNameText(entryAt(&listModel.playList, static_cast<uint32_t>(index)));
}

}  // namespace ui_test
