// Playing from the panel, end to end: taps on the transport row, the player thread, the
// sessions and the WAV file the device writes.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "library/play_list.h"
#include "platform/controls/list_view.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "tests/ui/threads/playing_panel.h"
#include "ui/window/player_notify.h"

namespace ui_test {
namespace {

constexpr COLORREF red = 0x0000FF;

// The first event for `code` with this argument, from `from` on; events.size() when none.
size_t findEvent(const std::vector<StatusEvent>& events, WPARAM code, LPARAM argument, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i) {
        if (events[i].message == WM_PLAYERNOTIFY && events[i].code == code && events[i].argument == argument) return i;
    }
    return events.size();
}

void uncheckRow(int row) {
    LVITEMW item{};
    item.state = 1u << 12;  // state image 1: unchecked
    item.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageW(listModel.listView, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

TEST_F(PlayingPanelTest, TapOnPlayPlaysTheCheckedTracksInOrderAndStopsAtTheEndOfTheList) {
    startWith({{"a1.mp3", testStream("l3-si_block.bit")}, {"a2.mp3", testStream("l3-si_huff.bit")},
               {"a3.mp3", testStream("l3-si.bit")}});
    uncheckRow(0);  // the first checked track is now a2
    tap(playPauseX, rowY);
    EXPECT_EQ(player.playing, 1u);
    waitForEndOfList();

    EXPECT_EQ(frames.filesStarted(), (std::vector<std::string>{"a2.mp3", "a3.mp3"}));
    EXPECT_TRUE(played() == joined({sessionPcm["a2.mp3"], sessionPcm["a3.mp3"]}));
    size_t end = findEvent(events, sideBars, barLit(500));
    ASSERT_LT(end, events.size()) << "no end-of-list notification";
    EXPECT_EQ(events[end].side, red);  // brush 2 for 500 ms
    // The stop comes a second after the notification (platform time, whatever the machine's speed).
    // The player thread posts its redraw after it has let the list go: wait until it is handled.
    size_t stopped = events.size();
    ASSERT_TRUE(pumpUntil([&] {
        stopped = findEvent(events, notifyRedrawTransport, 0, end + 1);
        return stopped < events.size();
    })) << "no stop after the end of the list";
    EXPECT_GE(events[stopped].tick - events[end].tick, 1000u);
    EXPECT_EQ(player.currentEntry, -1);
}

TEST_F(PlayingPanelTest, AFileThatCannotBeOpenedShowsTheSessionErrorAndTheNextFollowsASecondLater) {
    startWith({{"a1.mp3", testStream("l3-si_block.bit")}, {"a2.mp3", testStream("l3-si_huff.bit")}});
    std::filesystem::remove(device->host("Music/a1.mp3"));
    tap(playPauseX, rowY);
    waitForEndOfList();

    size_t failed = findEvent(events, sideBars, barLit(666));
    ASSERT_LT(failed, events.size()) << "no session-error notification";
    EXPECT_EQ(events[failed].side, red);
    // Its timer puts it out after 666 ms. (Which comes first on a busy machine, the timer or the
    // next track's notifications, is up to the scheduler: timers wait for posted messages.)
    size_t out = failed + 1;
    while (out < events.size() && !(events[out].message == WM_TIMER && events[out].code == 2)) ++out;
    ASSERT_LT(out, events.size()) << "the bar's timer never ran";
    EXPECT_GE(events[out].tick - events[failed].tick, 666u);
    EXPECT_EQ(events[out].side, schemeBack);

    ASSERT_EQ(frames.filesStarted(), std::vector<std::string>{"a2.mp3"});
    DWORD nextStarted = frames.frames().front().tick;
    EXPECT_GE(nextStarted - events[failed].tick, 1000u);
    EXPECT_TRUE(played() == sessionPcm["a2.mp3"]);
}

// A FIFO would block the session's open (and the reads after it) for ever, a device gives
// endless zeros: both are refused at once with the session error, and the next track plays.
TEST_F(PlayingPanelTest, AFifoOrADeviceNamedLikeATrackIsSkippedWithTheSessionError) {
    startWith({{"a1.mp3", testStream("l3-si_block.bit")}, {"a2.mp3", testStream("l3-si_block.bit")},
               {"a3.mp3", testStream("l3-si_huff.bit")}});
    std::filesystem::remove(device->host("Music/a1.mp3"));
    ASSERT_EQ(mkfifo(device->host("Music/a1.mp3").c_str(), 0644), 0);
    std::filesystem::remove(device->host("Music/a2.mp3"));
    std::filesystem::create_symlink("/dev/zero", device->host("Music/a2.mp3"));
    tap(playPauseX, rowY);
    waitForEndOfList();

    size_t first = findEvent(events, sideBars, barLit(666));
    ASSERT_LT(first, events.size()) << "no session-error notification";
    EXPECT_LT(findEvent(events, sideBars, barLit(666), first + 1), events.size()) << "a session error for each of the two";
    EXPECT_EQ(frames.filesStarted(), std::vector<std::string>{"a3.mp3"});
    EXPECT_TRUE(played() == sessionPcm["a3.mp3"]);
}

TEST_F(PlayingPanelTest, PauseKeepsTheTrackAndNextIsRefusedWhilePaused) {
    platform::setTimeScale(5);  // the 333 ms of the refusal
    startWith({{"a1.mp3", testStream("l3-si.bit")}, {"a2.mp3", testStream("l3-si_block.bit")}});
    frames.holdAt("a1.mp3", 20);
    tap(playPauseX, rowY);
    waitUntilHeld();
    tap(playPauseX, rowY);  // the shared face pauses while playing
    EXPECT_EQ(player.paused, 1u);
    frames.release();
    // The session fills its ring and then waits for the paused device.
    ASSERT_TRUE(pumpUntil([] {
        uint32_t count = player.outBufferCount;
        for (uint32_t i = 0; i < count; ++i) {
            if (!player.outBuffers[i].queued()) return false;
        }
        return count > 0;
    }));
    // Beyond the full ring the session decodes at most the one frame that finds no free buffer;
    // then it waits for the paused device (however soon this thread looks).
    const size_t decodedWhenFull = frames.numbersOf("a1.mp3").size();
    tap(nextX, rowY);
    EXPECT_EQ(player.paused, 1u);
    size_t refused = findEvent(events, sideBars, barLit(333));
    ASSERT_LT(refused, events.size()) << "no refusal";
    EXPECT_EQ(events[refused].side, red);
    pumpFor(500);
    EXPECT_EQ(events.back().side, schemeBack);  // out on its timer
    EXPECT_LE(frames.numbersOf("a1.mp3").size(), decodedWhenFull + 1);  // nothing more while paused
    EXPECT_EQ(player.currentEntry, 0);

    tap(playPauseX, rowY);  // resumes
    EXPECT_EQ(player.paused, 0u);
    waitForEndOfList();
    EXPECT_EQ(frames.filesStarted(), (std::vector<std::string>{"a1.mp3", "a2.mp3"}));
    EXPECT_TRUE(played() == joined({sessionPcm["a1.mp3"], sessionPcm["a2.mp3"]}));
}

}  // namespace
}  // namespace ui_test
