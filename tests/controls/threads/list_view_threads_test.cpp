#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../controls_fixture.h"
#include "platform/user/dispatch.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"

namespace controls_test {
namespace {

constexpr int rows = 12;

// " %u", as the player numbers its rows.
std::u16string numbered(int n) {
    std::u16string out = u" ";
    for (char digit : std::to_string(n)) out.push_back(static_cast<char16_t>(digit));
    return out;
}

// The player's chooser runs on its own thread and reaches the play list only through sent
// messages while the user-interface thread pumps and numbers the rows in its notification
// handler. This is that arrangement in play-sequence order: find the row numbered 1 (searching
// on from the row found last, wrapping), read its entry and name, uncheck it; the handler then
// moves every later number down by one. Until no row is numbered.
class ListViewThreads : public ControlsTest {
protected:
    HWND list = nullptr;
    int checkedCount = 0;

    void SetUp() override {
        ControlsTest::SetUp();
        list = make(WC_LISTVIEWW, WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER, 0, 97, 238, 186, 5201);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        insertColumn(list, 0, 41, u"Q L");
        insertColumn(list, 1, 208, u" Tessaly MP3");
        answer = [this](NMHDR* h) -> LRESULT { return onNotify(h); };
        for (int i = 0; i < rows; ++i) {
            insertRow(list, i, 1000 + i);
            setText(list, i, 1, labelled(u"song ", u'A' + i));
        }
        // Checked bottom up, so the numbers run against the rows.
        for (int i = rows - 1; i >= 0; --i) check(i, 2);
        settle();
    }

    void check(int row, UINT image) {
        LVITEMW item{};
        item.state = INDEXTOSTATEIMAGEMASK(image);
        item.stateMask = LVIS_STATEIMAGEMASK;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    int find(const std::u16string& text, int after) {
        LVFINDINFOW info{};
        info.flags = LVFI_STRING | LVFI_WRAP;
        info.psz = text.c_str();
        return static_cast<int>(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(&info)));
    }

    // checkRow and uncheckRow, on the user-interface thread.
    LRESULT onNotify(NMHDR* h) {
        if (h->code != LVN_ITEMCHANGED) return 0;
        auto* r = reinterpret_cast<NMLISTVIEW*>(h);
        UINT was = (r->uOldState & LVIS_STATEIMAGEMASK) >> 12, now = (r->uNewState & LVIS_STATEIMAGEMASK) >> 12;
        if (now == 2 && was == 1) {
            setText(list, r->iItem, 0, numbered(++checkedCount));
        } else if (now == 1 && was == 2) {
            std::u16string old = rowText(list, r->iItem, 0);
            setText(list, r->iItem, 0, u" ");
            int k = std::stoi(std::string(old.begin(), old.end()));
            for (int j = k + 1; j <= checkedCount; ++j) {
                int row = find(numbered(j), -1);
                if (row >= 0) setText(list, row, 0, numbered(j - 1));
            }
            --checkedCount;
        }
        return 0;
    }
};

TEST_F(ListViewThreads, TheChooserReadsAndUnchecksRowsFromItsThreadWhileTheWindowPumps) {
    std::atomic<bool> done{false};
    std::vector<LPARAM> played;
    std::vector<std::u16string> names;
    std::thread chooser([&] {
        int lastFound = -1;
        for (;;) {
            int row = find(numbered(1), lastFound);
            if (row < 0) break;
            lastFound = row;
            LVITEMW item{};
            item.mask = LVIF_PARAM | LVIF_STATE;
            item.iItem = row;
            item.stateMask = LVIS_STATEIMAGEMASK;
            if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) break;
            played.push_back(item.lParam);
            names.push_back(rowText(list, row, 1));
            check(row, 1);
        }
        done = true;
    });
    // The window's thread goes on with its own work: paints and posted messages.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        InvalidateRect(list, nullptr, FALSE);
        platform::pumpFor(1);
    }
    bool finished = done;
    if (!finished) platform::pumpFor(1000);  // let a late chooser end before joining it
    chooser.join();
    ASSERT_TRUE(finished) << "the chooser did not finish: sent messages were not served";

    std::vector<LPARAM> expected;
    for (int i = rows - 1; i >= 0; --i) expected.push_back(1000 + i);
    EXPECT_EQ(played, expected) << "rows in the order of their numbers";
    ASSERT_EQ(names.size(), static_cast<size_t>(rows));
    EXPECT_EQ(names.front(), labelled(u"song ", u'A' + rows - 1));
    EXPECT_EQ(checkedCount, 0);
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(stateImageOf(list, i), 1u);
        EXPECT_EQ(rowText(list, i, 0), u" ");
    }
}

}  // namespace
}  // namespace controls_test
