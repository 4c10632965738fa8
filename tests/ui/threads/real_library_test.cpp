// A music library as users have it, played from the panel through the player thread: files
// with cover art and trailing tags between junk, empty and cut files, and transport taps that
// land while a track ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/notify.h"
#include "engine/player_state.h"
#include "engine/result_codes.h"
#include "tests/support/tagged_files.h"
#include "tests/ui/threads/playing_panel.h"

namespace ui_test {
namespace {

using namespace orvix::testing::tagged;

std::vector<int32_t> oneTo(size_t n) {
    std::vector<int32_t> numbers(n);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

// The frames decoded from `file`, in order, were 1 to n.
void expectWhole(const FrameLog& log, const std::string& file, size_t n) {
    EXPECT_EQ(log.numbersOf(file), oneTo(n)) << file;
}

// Nothing faulted: no exception was caught, and the log has no exception record.
void expectNoFault(const std::string& log) {
    EXPECT_EQ(player.exceptionCount.count, 0u);
    EXPECT_EQ(log.find("Dxc="), std::string::npos) << log;
}

size_t countEvents(const std::vector<StatusEvent>& events, WPARAM code, LPARAM argument) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const StatusEvent& e) {
        return e.message == WM_PLAYERNOTIFY && e.code == code && e.argument == argument;
    }));
}

// l3-si_block behind a 250 KB cover picture (ID3v2.4 with its footer) and an Info frame, with
// APEv2 and ID3v1 tags after it.
std::vector<uint8_t> taggedTrack() {
    std::vector<uint8_t> stream = testStream("l3-si_block.bit");
    size_t infoBytes = vbrTagFrame(stream, "Info", 0, 0).size();
    std::vector<uint8_t> audio = vbrTagFrame(stream, "Info", 64, static_cast<uint32_t>(infoBytes + stream.size()));
    append(audio, stream);
    std::vector<uint8_t> back = apeTag(30000);
    append(back, id3v1Tag());
    const Id3Shape shape{4, true, 250000};
    std::vector<uint8_t> file = id3v2Tag(shape, static_cast<uint32_t>(id3v2TagBytes(shape) + audio.size() + back.size()));
    append(file, audio);
    append(file, back);
    return file;
}

TEST_F(PlayingPanelTest, EveryGoodFileOfAListWithJunkEmptyAndCutFilesPlaysWhole) {
    std::vector<uint8_t> cut = testStream("l3-si_huff.bit");
    cut.resize(cut.size() - 100);  // the last frame cut short
    const std::vector<Track> tracks = {
        {"a01 good.mp3", testStream("l3-si.bit")},
        {"a02 junk.mp3", std::vector<uint8_t>(5000, 0x20), resultNoOutput},  // right after a track that played
        {"a03 tagged.mp3", taggedTrack()},
        {"a04 empty.mp3", {}, resultEmptyFile},
        {"a05 cut.mp3", cut},
        {"a06 only a tag.mp3", id3v2Tag({3, false, 40000}, 0), resultNoOutput},
        {"a07 good.mp3", testStream("l3-si_huff.bit")},
    };
    startWith(tracks);
    tap(playPauseX, rowY);
    waitForEndOfList();

    EXPECT_EQ(frames.filesStarted(),
              (std::vector<std::string>{"a01 good.mp3", "a03 tagged.mp3", "a05 cut.mp3", "a07 good.mp3"}));
    expectWhole(frames, "a01 good.mp3", 118);
    expectWhole(frames, "a03 tagged.mp3", 64);
    expectWhole(frames, "a05 cut.mp3", 74);
    expectWhole(frames, "a07 good.mp3", 75);
    EXPECT_TRUE(played() == joined({sessionPcm["a01 good.mp3"], sessionPcm["a03 tagged.mp3"], sessionPcm["a05 cut.mp3"],
                                    sessionPcm["a07 good.mp3"]}));
    EXPECT_EQ(countEvents(events, sideBars, barLit(666)), 3u);  // one session error for each bad file
    expectNoFault(logText());
}

// Three tracks of one format; the first is long enough for a skip back to land inside it.
std::vector<Track> threeTracks() {
    return {{"b1.mp3", testStream("l3-si.bit", 3)}, {"b2.mp3", testStream("l3-si_block.bit")},
            {"b3.mp3", testStream("l3-si_huff.bit")}};
}
constexpr int32_t firstFrames = 354;

class TrackEnds : public PlayingPanelTest {
protected:
    // Plays the three tracks with a skip back tapped while the first is held at `frame`.
    void playWithSkipBackAt(int32_t frame) {
        startWith(threeTracks());
        frames.holdAt("b1.mp3", frame);
        tap(playPauseX, rowY);
        waitUntilHeld();
        tap(skipBackX, rowY);
        EXPECT_EQ(player.seekState, 2u);
        frames.release();
        waitForEndOfList();
    }

    // The tracks (name, frames) played whole at the end of what the device was given, and
    // nothing faulted.
    void expectLastTracksWhole(const std::vector<std::pair<std::string, size_t>>& tracks) {
        std::vector<std::vector<int16_t>> parts;
        for (const auto& [name, count] : tracks) {
            expectWhole(frames, name, count);
            parts.push_back(sessionPcm[name]);
        }
        std::vector<int16_t> later = joined(parts);
        std::vector<int16_t> pcm = played();
        ASSERT_GE(pcm.size(), later.size());
        EXPECT_TRUE(std::equal(later.begin(), later.end(), pcm.end() - static_cast<std::ptrdiff_t>(later.size())));
        expectNoFault(logText());
    }
};

TEST_F(TrackEnds, ASkipBackAfterTheLastFrameIsDroppedAndTheNextTracksPlayWhole) {
    playWithSkipBackAt(firstFrames);
    expectWhole(frames, "b1.mp3", firstFrames);
    EXPECT_EQ(frames.filesStarted(), (std::vector<std::string>{"b1.mp3", "b2.mp3", "b3.mp3"}));
    expectLastTracksWhole({{"b2.mp3", 64}, {"b3.mp3", 75}});
    EXPECT_TRUE(played() == joined({sessionPcm["b1.mp3"], sessionPcm["b2.mp3"], sessionPcm["b3.mp3"]}));
}

TEST_F(TrackEnds, ASkipBackInTheLastSecondLandsAndTheNextTracksPlayWhole) {
    const int32_t at = firstFrames - 27;  // 0.7 s before the end
    playWithSkipBackAt(at);
    std::vector<int32_t> first = frames.numbersOf("b1.mp3");
    std::vector<int32_t> expected = oneTo(static_cast<size_t>(at));
    for (int32_t f = at - 190; f <= firstFrames; ++f) expected.push_back(f);
    EXPECT_EQ(first, expected);
    expectLastTracksWhole({{"b2.mp3", 64}, {"b3.mp3", 75}});
}

// Four tracks of one format.
std::vector<Track> fourTracks() {
    return {{"c1.mp3", testStream("l3-si.bit")}, {"c2.mp3", testStream("l3-si_block.bit")},
            {"c3.mp3", testStream("l3-si_huff.bit")}, {"c4.mp3", testStream("l3-si.bit")}};
}

TEST_F(TrackEnds, PlayNextNextThenSkipBackWhileTheTrackEndsGoesOnWithoutAFault) {
    startWith(fourTracks());
    frames.holdAt("c1.mp3", 10);
    frames.holdAt("c2.mp3", 10);
    tap(playPauseX, rowY);
    waitUntilHeld();
    tap(nextX, rowY);
    frames.release();
    waitUntilHeld();  // c2 plays
    tap(nextX, rowY);  // c2 is asked to stop at its next frame ...
    tap(skipBackX, rowY);  // ... and a skip back comes before it has
    EXPECT_EQ(player.seekState, 2u);
    frames.release();
    waitForEndOfList();

    EXPECT_EQ(frames.filesStarted(), (std::vector<std::string>{"c1.mp3", "c2.mp3", "c3.mp3", "c4.mp3"}));
    expectLastTracksWhole({{"c3.mp3", 75}, {"c4.mp3", 118}});
}

}  // namespace
}  // namespace ui_test
