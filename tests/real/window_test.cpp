// The player in its real SDL window at --scale 2 on the test display, under a window manager:
// clicked and keyed with xdotool, looked at with xwd (and compared with what the headless
// player shows), heard through the test sound server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

    // The headless player's picture after `commands`, from a device of its own.
    Picture headlessShot(const std::string& commands) {
        fs::path shot = folder / "headless.png";
        std::ofstream(script) << commands << "\nshot " << shot.string() << "\nquit\n";
        fs::path savedRoot = root, savedHive = hive;
        root = folder / "headless-device";
        hive = folder / "headless.reg";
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

    fs::path card;
};

TEST_F(RealWindowTest, ShowsTheHeadlessPictureTwiceAsLargeAndTheDisplayKeyDarkensIt) {
    fs::copy_file(fs::path(ORVIX_VECTOR_DIR) / "l3-he_mode-stereo.bit", card / "a.mp3");
    Picture expected = orvix::testing::scaledUp(headlessShot(""), scale);
    ASSERT_EQ(expected.width, 480);
    bool same = false, dark = false, back = false;
    ProgramRun run = runWindow("null", [&](const XWindow& window) {
        same = window.waitForPicture([&](const Picture& p) { return p == expected; });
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

}  // namespace
