// Moving within a track from the transport row: skip back and the fast scan of a held fast
// forward button.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/player_state.h"
#include "tests/ui/threads/playing_panel.h"

namespace ui_test {
namespace {

// About 28 seconds of 44.1 kHz: 1062 frames.
Track longTrack() { return {"long.mp3", testStream("l3-si.bit", 9)}; }
constexpr size_t longFrames = 1062;

// The frames decoded after frame `held` was decoded for the `nth` time (0 the first).
std::vector<int32_t> after(const std::vector<int32_t>& numbers, int32_t held, int nth = 0) {
    auto at = numbers.begin();
    for (int seen = 0;; ++seen, ++at) {
        at = std::find(at, numbers.end(), held);
        if (at == numbers.end() || seen == nth) break;
    }
    return at == numbers.end() ? std::vector<int32_t>{} : std::vector<int32_t>(at + 1, numbers.end());
}

TEST_F(PlayingPanelTest, SkipBackGoesAbout190FramesBackAndNotBeforeTheStart) {
    startWith({longTrack()});
    frames.holdAt("long.mp3", 100);
    frames.holdAt("long.mp3", 1000);
    tap(playPauseX, rowY);
    waitUntilHeld();
    tap(skipBackX, rowY);
    EXPECT_EQ(player.seekTarget, 0);
    frames.release();
    waitUntilHeld();  // at frame 1000, having started over from frame 1
    tap(skipBackX, rowY);
    EXPECT_EQ(player.seekTarget, 810);
    frames.release();
    waitForEndOfList();

    std::vector<int32_t> numbers = frames.numbersOf("long.mp3");
    // The stream started over from the file's beginning. (A restarted stream confirms its sync
    // over its first frames again, and the reader decodes from the seventh on.)
    ASSERT_FALSE(after(numbers, 100).empty());
    EXPECT_LE(after(numbers, 100).front(), 7);
    std::vector<int32_t> fromSeek = after(numbers, 1000);
    ASSERT_FALSE(fromSeek.empty());
    EXPECT_EQ(fromSeek.front(), 810);
    EXPECT_EQ(fromSeek.back(), static_cast<int32_t>(longFrames));  // and on to the end
}

TEST_F(PlayingPanelTest, HeldFastForwardDecodesEveryEighthFrameAndPlayingGoesOnAfterRelease) {
    startWith({longTrack()});
    frames.holdAt("long.mp3", 50);
    frames.holdAt("long.mp3", 400);
    tap(playPauseX, rowY);
    waitUntilHeld();
    down(fastForwardX, rowY);
    EXPECT_EQ(player.fastScan, 1u);
    frames.release();
    waitUntilHeld();  // at frame 400, still held
    up(fastForwardX, rowY);
    EXPECT_EQ(player.fastScan, 0u);
    frames.release();
    waitForEndOfList();

    std::vector<int32_t> numbers = frames.numbersOf("long.mp3");
    std::vector<int32_t> scanned(std::find(numbers.begin(), numbers.end(), 50) + 1,
                                 std::find(numbers.begin(), numbers.end(), 400) + 1);
    std::vector<int32_t> eighths;
    for (int32_t f = 56; f <= 400; f += 8) eighths.push_back(f);
    EXPECT_EQ(scanned, eighths);
    std::vector<int32_t> released = after(numbers, 400);
    ASSERT_EQ(released.size(), longFrames - 400);
    EXPECT_EQ(released.front(), 401);
    EXPECT_TRUE(std::is_sorted(released.begin(), released.end()));
    EXPECT_EQ(released.back(), static_cast<int32_t>(longFrames));
}

}  // namespace
}  // namespace ui_test
