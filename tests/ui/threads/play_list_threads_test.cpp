#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "library/choose_entry.h"
#include "library/library_state.h"
#include "library/list_texts.h"
#include "library/play_list.h"
#include "platform/user/dispatch.h"
#include "platform/user/paint.h"
#include "settings/settings_state.h"
#include "tests/ui/play_list_fixture.h"

namespace ui_test {
namespace {

// The player's side of the test: the chooser on a thread of its own, which reaches the list only
// through messages sent to the panel's thread; that thread goes on pumping meanwhile.
class ChooserThread : public PlayListTest {
protected:
    template <class Body>
    bool runBeside(Body&& body, const std::function<void()>& panelWork = [] {}) {
        std::atomic<bool> done{false};
        std::thread player([&] {
            body();
            done = true;
        });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            panelWork();
            InvalidateRect(listModel.listView, nullptr, FALSE);
            platform::pumpFor(1);
        }
        bool finished = done;
        while (!done) platform::pumpFor(1);  // a late chooser still needs its messages served
        player.join();
        return finished;
    }
};

TEST_F(ChooserThread, TheRowsComeInNumberOrderAndTheListEnds) {
    settings.sortKey = 1;  // rows in title order: numbered from the top
    buildFrom("Music", {"f.mp3", "e.mp3", "d.mp3", "c.mp3", "b.mp3", "a.mp3"});
    std::vector<int32_t> chosen;
    std::vector<std::u16string> paths;
    ASSERT_TRUE(runBeside([&] {
        for (int32_t entry = 0; entry >= 0;) {
            entry = chooseNextEntry(1);
            chosen.push_back(entry);
            WCHAR path[maxEntryPath];
            uint32_t nameOffset = 0;
            if (entry >= 0 && copyEntryPath(static_cast<uint32_t>(entry), path, maxEntryPath, &nameOffset) == 0) {
                paths.emplace_back(path + nameOffset);
            }
        }
    })) << "the chooser did not finish: its messages were not served";
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"a.mp3", u"b.mp3", u"c.mp3", u"d.mp3", u"e.mp3", u"f.mp3"}));
    EXPECT_EQ(chosen.back(), -1);
    EXPECT_EQ(chosen.size(), 7u);
    EXPECT_EQ(listModel.checkedCount, 0u);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(stateImage(row), 1u) << row;
}

TEST_F(ChooserThread, RebuildsWhileTheChooserRunsNeverHandItAFreedEntry) {
    settings.playMode = playModeWrapping;
    buildFrom("Music", {"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    std::atomic<bool> stop{false}, finished{false};
    std::atomic<int> badAnswers{0}, answers{0};
    std::thread chooser([&] {
        while (!stop) {
            int32_t entry = chooseNextEntry(1);
            if (entry < 0) continue;
            answers++;
            // The player reads the path while the panel may be rebuilding: the entry is then
            // gone (87) or still whole, never freed memory.
            for (int read = 0; read < 20; ++read) {
                WCHAR path[maxEntryPath];
                uint32_t nameOffset = 0;
                uint32_t status = copyEntryPath(static_cast<uint32_t>(entry), path, maxEntryPath, &nameOffset);
                if (entry >= 4 || (status == 0 && std::u16string(path).rfind(u"\\Music\\", 0) != 0)) badAnswers++;
            }
        }
        finished = true;
    });
    // The panel's thread rebuilds the list over and over, serving the chooser in between.
    for (int rebuild = 0; rebuild < 200; ++rebuild) {
        buildPlayList();
        platform::pumpPending();
    }
    stop = true;
    while (!finished) platform::pumpFor(1);  // its last messages still need serving
    chooser.join();
    EXPECT_EQ(badAnswers, 0);
    EXPECT_GT(answers, 0);
}

}  // namespace
}  // namespace ui_test
