/*
 * Plays tracks through the panel while a separate player thread decodes them. startWith first runs
 * one session per track on the calling thread to collect reference samples, then points the audio
 * backend at the output file, builds the list and starts the player thread. From then on taps and
 * waits go through pumpNow, which hands messages to dispatch, where status events are recorded for
 * the tests to search. TearDown ends the thread before it closes the output.
 */
#include "tests/ui/threads/playing_panel.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/notify.h"
#include "engine/playback/audio_output.h"
#include "engine/playback/player_thread.h"
#include "engine/playback/session.h"
#include "engine/player_state.h"
#include "library/build_play_list.h"
#include "platform/audio/audio_backend.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "settings/settings.h"
#include "settings/settings_state.h"
#include "shell/startup/player_connection.h"
#include "tests/support/test_files.h"
#include "tests/support/wav_reader.h"
#include "ui/input/stop_playback.h"
#include "ui/panel/ui_state.h"

namespace ui_test {

namespace {

constexpr unsigned fastClock = 20;
constexpr int folderSlot = 12;  // the folder mask of the MP3 source

}  // namespace

void PlayingPanelTest::SetUp() {
    PanelTest::SetUp();
    platform::setTimeScale(fastClock);
    loadSettings(SETTINGS_LOAD_FULL);
    output = testFile(".wav");
}

// The release comes first because a player thread still held at a frame could not get to the
// shutdown request. player outlives the test, so the handle and the request are reset for the next
// one.
void PlayingPanelTest::TearDown() {
    frames.release(true);
    if (player.playerThread) {
        if (IsWindow(panel())) stopPlayback();
        player.shutdownRequested = 1;
        // Polls with a zero timeout and keeps pumping, so that messages from the ending thread are
        // still handled; a blocking wait would leave them unanswered.
        pumpUntil([] { return WaitForSingleObject(player.playerThread, 0) == WAIT_OBJECT_0; });
        CloseHandle(player.playerThread);
        player.playerThread = nullptr;
        player.shutdownRequested = 0;
    }
    setNotifySink(nullptr);
    if (outputOpen()) closeOutput();
    platform::setTimeScale(1);
    PanelTest::TearDown();
}

std::vector<uint8_t> testStream(const char* name, int copies) {
    std::ifstream in(std::string(ORVIX_VECTOR_DIR) + "/" + name, std::ios::binary);
    std::vector<uint8_t> one((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> all;
    for (int i = 0; i < copies; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

void PlayingPanelTest::startWith(const std::vector<Track>& tracks, const std::string& backend) {
    const std::string reference = testFile("-reference.wav");
    for (const Track& t : tracks) {
        device->write("Music/" + t.name, t.bytes);
        std::u16string path;
        platform::fromUtf8("\\Music\\" + t.name, &path);
        ASSERT_EQ(platform::selectAudioBackend(("wav-fast:" + reference).c_str()), 0u);
        player.currentPath.publish(path.c_str());
        ASSERT_EQ(runSession(), t.result) << t.name;
        if (t.result != 0) continue;
        // Closing completes the reference file, which the next track reuses, so the samples are
        // read at once.
        closeOutput();
        sessionPcm[t.name] = readWav(reference).samples();
    }
    player.currentPath.publish(u"");
    // The reference sessions are not part of the playback under test; their frames must not show
    // up in filesStarted or numbersOf.
    frames.clear();
    ASSERT_EQ(platform::selectAudioBackend((backend + ":" + output).c_str()), 0u);

    settings.browseFiles = 1;
    std::u16string mask = u"\\Music\\*.mp3";
    std::copy(mask.begin(), mask.end() + 1, settings.pathSlots[folderSlot]);
    ASSERT_EQ(buildPlayList(), 0u);
    ASSERT_EQ(player.listCount, tracks.size());

    // As start-up starts it.
    player.currentEntry = -1;
    player.nextStep = 1;
    DWORD timeout = 0;
    SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &timeout, 0);
    player.savedPowerTimeout = static_cast<int32_t>(timeout);
    connectPlayerThread();
    player.playerThread = CreateThread(nullptr, 0, playerThreadMain, nullptr, 0, nullptr);
    ASSERT_NE(player.playerThread, nullptr);
    player.playerThreadStarts += 1;
    pumpNow();
}

// The pixels are read after DispatchMessageW, so they show what the handler drew. The tick is the
// message's own time, so the gap between two events does not grow when this thread is slow to
// pump.
void PlayingPanelTest::dispatch(const MSG& message) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    bool statusTimer = message.message == WM_TIMER && (message.wParam == 1 || message.wParam == 2);
    if (message.message == WM_PLAYERNOTIFY || statusTimer) {
        events.push_back({message.message, message.wParam, message.lParam, message.time,
                          platform::headless::pixel(100, 285), platform::headless::pixel(30, 285)});
    }
}

void PlayingPanelTest::pumpNow() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW has already removed the quit, so it is posted again; the loop must then
            // end, or it would fetch the same quit over and over.
            PostQuitMessage(static_cast<int>(message.wParam));  // for the fixture's tear-down
            return;
        }
        dispatch(message);
    }
}

// The limit uses the steady clock, so the platform's time scale does not change it. Messages still
// pending once the condition holds are run before returning, so the state may have moved on by
// then.
bool PlayingPanelTest::pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pumpNow();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    pumpNow();
    return true;
}

void PlayingPanelTest::pumpFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    // The signed difference survives a wrap of the tick count: 500 ms from 0xFFFFFF00 end at
    // 0x000000F4, and the difference still starts at -500.
    pumpUntil([&] { return static_cast<int32_t>(GetTickCount() - end) >= 0; });
}

void PlayingPanelTest::tap(int x, int y) {
    platform::headless::tap(x, y);
    pumpNow();
}

void PlayingPanelTest::down(int x, int y) {
    platform::headless::down(x, y);
    pumpNow();
}

void PlayingPanelTest::up(int x, int y) {
    platform::headless::up(x, y);
    pumpNow();
}

void PlayingPanelTest::waitUntilHeld() { ASSERT_TRUE(pumpUntil([&] { return frames.holding(); })); }

void PlayingPanelTest::waitUntilStopped() {
    ASSERT_TRUE(pumpUntil([] { return !player.playing && player.playerEntryState == 0; }));
}

// Searches from the first recorded event on, so a second call in one test would be met by the
// earlier end of list unless events is cleared.
void PlayingPanelTest::waitForEndOfList() {
    auto ended = [&] {
        for (const StatusEvent& e : events) {
            if (e.message == WM_PLAYERNOTIFY && e.code == sideBars && e.argument == barLit(endOfListShownMs)) return true;
        }
        return false;
    };
    ASSERT_TRUE(pumpUntil(ended));
    waitUntilStopped();
}

std::vector<int16_t> PlayingPanelTest::played() {
    if (outputOpen()) closeOutput();
    return readWav(output).samples();
}

std::string PlayingPanelTest::logText() const {
    std::ifstream in(device->host("Zu_excpt.txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

DWORD PlayingPanelTest::batteryTimeout() {
    DWORD seconds = 0;
    SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0);
    return seconds;
}

std::vector<int16_t> PlayingPanelTest::joined(const std::vector<std::vector<int16_t>>& parts) {
    std::vector<int16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace ui_test
