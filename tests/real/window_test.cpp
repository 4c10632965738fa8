// The player in its real SDL window at --scale 2 on the test display, under a window manager:
// clicked and keyed with xdotool, looked at with xwd (and compared with what the headless
// player shows), heard through the test sound server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/playback/audio_output.h"
#include "settings/settings_defaults.h"
#include "tests/real/heard_sound.h"
#include "tests/real/played_pcm.h"
#include "tests/real/sink_recording.h"
#include "tests/real/test_servers.h"
#include "tests/real/x_window.h"
#include "tests/shell/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using orvix::testing::Picture;
using orvix::testing::XWindow;

constexpr int scale = 2;

// Panel points (the window's are twice these).
constexpr int playX = 119, transportY = 300;
constexpr int headerX = 14, headerY = 107;  // the list header's first column

// The player takes an off request that follows an on request by 333 to 1000 ms as a quick
// reversal and keeps the display on. Its activation asks for on, and the headless picture is
// that of the activated (full-screen) window, so from a little over a second after the picture
// is seen, the display key is a request of its own however slowly the machine goes.
constexpr auto quickReversalOver = std::chrono::milliseconds(1100);

// What the player plays through the sdl backend: its own volume at a first start.
double deviceGain() { return orvix::testing::volumeGain(volumeWordForStep(defaultVolume)); }

std::vector<int16_t> framesFrom(const std::vector<int16_t>& samples, size_t frame, size_t channels) {
    return {samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size(), frame * channels)), samples.end()};
}

// The player reports its own underruns when it ends.
bool ranDry(const ProgramRun& run) { return run.errors.find("ran dry") != std::string::npos; }

bool allBlack(const Picture& p) {
    if (p.pixels.empty()) return false;
    for (uint32_t pixel : p.pixels) {
        if (pixel != 0) return false;
    }
    return true;
}

class RealWindowTest : public shell_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(orvix::testing::useTestServers());
        card = folder / "card";
        fs::create_directories(card);
    }

    // The headless player's picture after `commands`, from a device of its own that starts
    // with the same settings.
    Picture headlessShot(const std::string& commands) {
        fs::path shot = folder / "headless.png";
        std::ofstream(script) << commands << "\nshot " << shot.string() << "\nquit\n";
        fs::path savedRoot = root, savedHive = hive;
        root = folder / "headless-device";
        hive = folder / "headless.reg";
        if (fs::exists(savedHive)) fs::copy_file(savedHive, hive);
        ProgramRun run = runPlayer({"--card", "Storage Card=" + card.string()});
        root = savedRoot;
        hive = savedHive;
        EXPECT_EQ(run.status, 0) << run.errors;
        return orvix::testing::pngPicture(shot.string());
    }

    // The player in its SDL window with `audio`; `drive` runs beside it with the window.
    ProgramRun runWindow(const std::string& audio, const std::function<void(const XWindow&)>& drive) {
        return runWith({"--scale", std::to_string(scale), "--audio", audio, "--root", root.string(), "--registry",
                        hive.string(), "--card", "Storage Card=" + card.string()},
                       [&](int pid) {
                           XWindow window(pid);
                           if (!window.ok()) {
                               ADD_FAILURE() << "the player's window never showed";
                               return;
                           }
                           drive(window);
                           window.close();
                       });
    }

    // The equalizer off (preset 0) in the settings the player starts with: it then hands the
    // device the decoder's PCM unchanged.
    void turnTheEqualizerOff() const {
        std::ofstream(hive) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tessaly\\mp3\\v3]\n\"EQselect\"=dword:00000000\n";
    }

    fs::path card;
};

TEST_F(RealWindowTest, ShowsTheHeadlessPictureTwiceAsLargeAndTheDisplayKeyDarkensIt) {
    fs::copy_file(fs::path(ORVIX_VECTOR_DIR) / "l3-he_mode-stereo.bit", card / "a.mp3");
    Picture expected = orvix::testing::scaledUp(headlessShot(""), scale);
    ASSERT_EQ(expected.width, 480);
    bool same = false, dark = false, back = false;
    ProgramRun run = runWindow("null", [&](const XWindow& window) {
        same = window.waitForPicture([&](const Picture& p) { return p == expected; });
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + quickReversalOver);
        window.key("F5");
        dark = window.waitForPicture(allBlack);
        window.key("F5");
        back = window.waitForPicture([&](const Picture& p) { return p == expected; });
    });
    EXPECT_TRUE(same) << "the window never showed the headless picture";
    EXPECT_TRUE(dark) << "F5 did not switch the display off";
    EXPECT_TRUE(back) << "F5 did not switch the display on again";
    // Closed from the window manager: the program ends in order and keeps its settings.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(hive));
}

TEST_F(RealWindowTest, AHoldOnTheListHeaderOpensTheListMenu) {
    fs::copy_file(fs::path(ORVIX_VECTOR_DIR) / "l3-he_mode-stereo.bit", card / "a.mp3");
    Picture first = orvix::testing::scaledUp(headlessShot(""), scale);
    bool ready = false, opened = false;
    ProgramRun run = runWindow("null", [&](const XWindow& window) {
        ready = window.waitForPicture([&](const Picture& p) { return p == first; });
        window.press(headerX * scale, headerY * scale);
        // Held still until the menu shows, however long the machine takes to get there.
        opened = window.waitForPicture([&](const Picture& p) { return !p.pixels.empty() && p != first; });
        window.release(headerX * scale, headerY * scale);
        window.key("Escape");
    });
    ASSERT_TRUE(ready);
    EXPECT_TRUE(opened) << "no menu while the stylus was held";
    EXPECT_EQ(run.status, 0) << run.errors;
}

// Frames of sound heard after the last stretch of `silent` frames of silence (0 while silent).
size_t soundSinceSilence(const std::vector<int16_t>& s, size_t silent) {
    size_t frames = s.size() / 2, run = 0, sound = 0;
    for (size_t i = 0; i < frames; ++i) {
        bool quiet = s[2 * i] == 0 && s[2 * i + 1] == 0;
        run = quiet ? run + 1 : 0;
        if (run >= silent) sound = 0;
        if (!quiet) ++sound;
    }
    return sound;
}

// Heard through the sound server: the click plays, F4 pauses and plays on, F3 stops before the
// end; the volume key moves the volume bar. (The player's own output passes its equalizer, so
// the samples themselves are compared in the orvix-play tests.)
TEST_F(RealWindowTest, AClickOnPlayPlaysAndTheTransportAndVolumeKeysAct) {
    const fs::path track = fs::path(ORVIX_SOURCE_DIR) / "demo" / "[Orvix Quartet] Morning Light.mp3";
    fs::copy_file(track, card / "a.mp3");
    orvix::testing::SinkRecording sink(44100, 2);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    const size_t second = 44100, pauseFrames = second / 2;
    Picture first = orvix::testing::scaledUp(headlessShot(""), scale);
    std::vector<std::string> missed;
    ProgramRun run = runWindow("sdl", [&](const XWindow& window) {
        auto step = [&](bool reached, const char* what) {
            if (!reached) missed.push_back(what);
        };
        auto soundFor = [&](size_t frames) {
            return sink.waitUntil([&](const auto& s) { return soundSinceSilence(s, pauseFrames) >= frames; });
        };
        step(window.waitForPicture([&](const Picture& p) { return p == first; }), "the first picture");
        window.click(playX * scale, transportY * scale);
        step(soundFor(second), "sound after the click on play");
        window.key("F4");
        step(sink.waitForSilenceAfterSound(pauseFrames), "silence after F4 (pause)");
        window.key("F4");
        step(soundFor(second), "sound after F4 again (play on)");
        Picture before = window.picture();
        window.key("minus");
        step(window.waitForPicture([&](const Picture& p) { return !p.pixels.empty() && p != before; }),
             "the volume bar moving after the volume-down key");
        window.key("F3");
        step(sink.waitForSilenceAfterSound(second), "silence after F3 (stop)");
    });
    EXPECT_EQ(missed, std::vector<std::string>{});
    EXPECT_EQ(run.status, 0) << run.errors;
    // Stopped well before its end: the recording holds less sound than the whole track.
    std::vector<int16_t> heard = sink.samples();
    size_t soundFrames = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) soundFrames += heard[i] != 0 || heard[i + 1] != 0;
    EXPECT_LT(soundFrames, orvix::testing::playedPcm(track.string()).size() / 2);
}

// The player's own sound through the window: after a click on play the whole track is heard as
// the decoder made it, times the device volume, every sample in order, and the player counts no
// underrun of its own.
TEST_F(RealWindowTest, AClickOnPlayPlaysTheWholeTrackAsTheDecoderMadeIt) {
    const fs::path track = fs::path(ORVIX_VECTOR_DIR) / "l3-he_mode-stereo.bit";
    fs::copy_file(track, card / "a.mp3");
    const std::vector<int16_t> pcm = orvix::testing::playedPcm(track.string());
    orvix::testing::SinkRecording sink(44100, 2);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    turnTheEqualizerOff();
    Picture first = orvix::testing::scaledUp(headlessShot(""), scale);
    bool shown = false, played = false;
    ProgramRun run = runWindow("sdl", [&](const XWindow& window) {
        shown = window.waitForPicture([&](const Picture& p) { return p == first; });
        window.click(playX * scale, transportY * scale);
        // The track's own start (a beep may come before it), then silence after its end.
        played = sink.waitUntil([&](const std::vector<int16_t>& s) {
            return orvix::testing::whereStartHeard(s, 0, pcm, 2, deviceGain()) != orvix::testing::notHeard;
        }) && sink.waitForSilenceAfterSound(44100 / 2);
    });
    ASSERT_TRUE(shown) << "the window never showed the headless picture";
    ASSERT_TRUE(played) << "nothing was heard after the click on play";
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(ranDry(run)) << run.errors;
    orvix::testing::expectHeardWhole(orvix::testing::hear(sink.samples(), pcm, 2, {deviceGain()}));
}

// F2 plays the next track and F1 the previous one, each from its start. In the first start's
// play mode a played entry is unchecked, so after a and b the one before b is the last entry
// still checked, c. The entries are one file: the window's title tells which plays, the
// recording that it starts from its first sample (its first second is heard whole after the key).
TEST_F(RealWindowTest, F2PlaysTheNextTrackAndF1ThePreviousOneFromTheirStarts) {
    const fs::path track = fs::path(ORVIX_SOURCE_DIR) / "demo" / "[Orvix Quartet] Morning Light.mp3";
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) fs::copy_file(track, card / name);
    std::vector<int16_t> start = orvix::testing::playedPcm(track.string());
    start.resize(2 * 44100);
    orvix::testing::SinkRecording sink(44100, 2);
    ASSERT_TRUE(sink.ok()) << sink.problem();
    turnTheEqualizerOff();
    Picture first = orvix::testing::scaledUp(headlessShot(""), scale);
    std::vector<std::string> missed;
    size_t nextAt = 0, previousAt = 0;  // recorded frames when the key was sent
    ProgramRun run = runWindow("sdl", [&](const XWindow& window) {
        auto step = [&](bool reached, const char* what) {
            if (!reached) missed.push_back(what);
        };
        // The title, then the start heard after `fromFrame` and the recording a second past it.
        auto playsFromItsStart = [&](const char* title, size_t fromFrame) {
            size_t at = orvix::testing::notHeard;
            return window.waitForTitle(title) && sink.waitUntil([&](const std::vector<int16_t>& s) {
                if (at == orvix::testing::notHeard) at = orvix::testing::whereStartHeard(s, fromFrame, start, 2, deviceGain());
                return at != orvix::testing::notHeard && s.size() / 2 >= at + start.size() / 2;
            });
        };
        step(window.waitForPicture([&](const Picture& p) { return p == first; }), "the first picture");
        window.click(playX * scale, transportY * scale);
        step(playsFromItsStart("a - Orvix", 0), "a playing after the click on play");
        nextAt = sink.samples().size() / 2;
        window.key("F2");
        step(playsFromItsStart("b - Orvix", nextAt), "b playing from its start after F2 (next)");
        previousAt = sink.samples().size() / 2;
        window.key("F1");
        step(playsFromItsStart("c - Orvix", previousAt), "c playing from its start after F1 (previous)");
    });
    EXPECT_EQ(missed, std::vector<std::string>{});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(ranDry(run)) << run.errors;
    std::vector<int16_t> heard = sink.samples();
    for (size_t keyAt : {nextAt, previousAt}) {
        orvix::testing::expectHeardWhole(orvix::testing::hear(framesFrom(heard, keyAt, 2), start, 2, {deviceGain()}));
    }
}

}  // namespace
