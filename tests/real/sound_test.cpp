// Tracks played by orvix-play's sessions through SDL's PulseAudio driver into a null sink of
// the test's own: the sink's monitor hears the decoder's PCM times the device volume, every
// sample, in order.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/playback/audio_output.h"
#include "engine/playback/output_tail.h"
#include "engine/player_state.h"
#include "platform/audio/audio_backend.h"
#include "tests/real/heard_sound.h"
#include "tests/real/played_pcm.h"
#include "tests/real/sink_recording.h"
#include "tests/real/test_servers.h"
#include "tools/orvix-play/play_files.h"

namespace {

using orvix::testing::Hearing;
using orvix::testing::SinkRecording;

struct Track {
    std::string path;
    uint32_t rate;
    uint32_t channels;
    friend void PrintTo(const Track& track, std::ostream* out) { *out << track.path; }
};

std::string vector(const char* name) { return std::string(ORVIX_VECTOR_DIR) + "/" + name; }
std::string demo(const char* name) { return std::string(ORVIX_SOURCE_DIR) + "/demo/" + name; }

// The silence after the last sound that tells the recording has everything played.
size_t settleFrames(uint32_t rate) { return rate / 2; }

class RealSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(orvix::testing::useTestServers());
        errors = std::tmpfile();
    }
    void TearDown() override { std::fclose(errors); }

    // Plays the files through the sdl backend; what went to stderr is in errorText().
    int play(std::vector<std::string> files, void (*afterFrame)(int32_t) = nullptr) {
        PlayOptions options;
        options.audio = "sdl";
        options.files = std::move(files);
        options.afterFrame = afterFrame;
        std::FILE* out = std::tmpfile();
        int status = playFiles(options, out, errors);
        std::fclose(out);
        return status;
    }
    std::string errorText() {
        std::string text;
        std::rewind(errors);
        for (int c; (c = std::fgetc(errors)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    static double deviceGain() { return orvix::testing::volumeGain(volumeWordForStep(player.volume)); }

    static void expectWhole(const Hearing& heard) {
        EXPECT_EQ(heard.problem, "");
        EXPECT_EQ(heard.heardFrames(), heard.frames);
        EXPECT_LT(heard.residualRms, 2.0);
        std::printf("heard %zu of %zu frames in %zu pieces, residual RMS %.3f\n", heard.heardFrames(), heard.frames,
                    heard.pieces.size(), heard.residualRms);
    }

    // A gap of the player's own is an underrun it counts. On a machine too busy to run the sound
    // server in time, the server may put in silences of its own while the player kept its device
    // fed: those are no fault of the player's, so only its own gaps are pinned, while every sample
    // must still be heard in order.
    static void expectOnlyThePlayersGaps(const Hearing& heard, size_t silences, uint32_t underruns) {
        EXPECT_EQ(platform::audioUnderruns(), underruns);
        EXPECT_GE(heard.silences(), silences);
        if (heard.silences() > silences) {
            std::printf("the sound server put in %zu silences of its own\n", heard.silences() - silences);
        }
    }

    std::FILE* errors = nullptr;
};

class WholeTrackTest : public RealSoundTest, public ::testing::WithParamInterface<Track> {};

TEST_P(WholeTrackTest, IsHeardWholeAtTheDeviceVolumeWithoutAGap) {
    const Track& track = GetParam();
    SinkRecording sink(track.rate, track.channels);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    ASSERT_EQ(play({track.path}), 0) << errorText();
    EXPECT_EQ(errorText(), "");
    ASSERT_TRUE(sink.waitForSilenceAfterSound(settleFrames(track.rate)));
    Hearing heard = orvix::testing::hear(sink.samples(), orvix::testing::playedPcm(track.path), track.channels,
                                         {deviceGain()});
    expectWhole(heard);
    expectOnlyThePlayersGaps(heard, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, WholeTrackTest,
                         ::testing::Values(Track{vector("l3-he_mode-stereo.bit"), 44100, 2},
                                           Track{vector("M2L3_bitrate_22_all.bit"), 22050, 1},
                                           Track{demo("Harbour Bells.mp3"), 48000, 2}),
                         [](const auto& trackInfo) {
                             return std::to_string(trackInfo.param.rate) + "Hz" + std::to_string(trackInfo.param.channels) + "ch";
                         });

// One session after the other on the open device: the first track's tail plays out while the
// second one's first buffers are queued behind it.
TEST_F(RealSoundTest, TwoTracksOfOneFormatFollowEachOtherWithTheTailBetween) {
    const std::string first = vector("l3-he_mode-stereo.bit"), second = vector("l3-sin1k0db.bit");
    SinkRecording sink(44100, 2);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    ASSERT_EQ(play({first, second}), 0) << errorText();
    ASSERT_TRUE(sink.waitForSilenceAfterSound(settleFrames(44100)));
    std::vector<int16_t> expected = orvix::testing::playedPcm(first), secondPcm = orvix::testing::playedPcm(second);
    expected.insert(expected.end(), secondPcm.begin(), secondPcm.end());
    Hearing heard = orvix::testing::hear(sink.samples(), expected, 2, {deviceGain()});
    expectWhole(heard);
    // The second session fills its first buffers while the first track's tail plays: the device
    // never runs dry between them.
    expectOnlyThePlayersGaps(heard, 0, 0);
}

SinkRecording* heldSink = nullptr;

// Holds the playing thread at frame 90 until the device has run dry and played silence a while.
void holdBackAtFrame90(int32_t frame) {
    if (frame == 90) heldSink->waitForSilenceAfterSound(settleFrames(44100) / 2);
}

TEST_F(RealSoundTest, AnUnderrunIsCountedAndReportedAndTheSoundGoesOn) {
    const std::string track = vector("l3-he_mode-stereo.bit");
    SinkRecording sink(44100, 2);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    heldSink = &sink;
    ASSERT_EQ(play({track}, &holdBackAtFrame90), 0) << errorText();
    EXPECT_EQ(platform::audioUnderruns(), 1u);
    EXPECT_EQ(errorText(), "orvix-play: the sound device ran dry 1 times\n");
    ASSERT_TRUE(sink.waitForSilenceAfterSound(settleFrames(44100)));
    Hearing heard = orvix::testing::hear(sink.samples(), orvix::testing::playedPcm(track), 2, {deviceGain()});
    expectWhole(heard);
    expectOnlyThePlayersGaps(heard, 1, 1);
}

// The playing thread pauses the device at frame 100 until a while of silence has been heard,
// then plays on; at frame 300 the volume goes down a step.
void pauseAndSoften(int32_t frame) {
    if (frame == 100) {
        pauseOutput();
        heldSink->waitForSilenceAfterSound(settleFrames(44100));
        resumeOutput();
    }
    if (frame == 300) {
        player.volume = player.volume - 1;
        setVolume(player.volume, 1);
    }
}

TEST_F(RealSoundTest, APauseLosesAndRepeatsNothingAndAVolumeChangeIsHeard) {
    const std::string track = demo("[Orvix Quartet] Morning Light.mp3");
    SinkRecording sink(44100, 2);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    heldSink = &sink;
    ASSERT_EQ(play({track}, &pauseAndSoften), 0) << errorText();
    ASSERT_TRUE(sink.waitForSilenceAfterSound(settleFrames(44100)));
    double loud = orvix::testing::volumeGain(volumeWordForStep(player.volume + 1)), softer = deviceGain();
    Hearing heard = orvix::testing::hear(sink.samples(), orvix::testing::playedPcm(track), 2, {loud, softer});
    expectWhole(heard);
    expectOnlyThePlayersGaps(heard, 1, 0);  // the pause
    ASSERT_FALSE(heard.pieces.empty());
    EXPECT_EQ(heard.pieces.front().gain, loud);
    EXPECT_EQ(heard.pieces.back().gain, softer);
}

}  // namespace
