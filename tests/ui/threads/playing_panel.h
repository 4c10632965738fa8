#pragma once
// The panel window on the test's thread with a play list of real tracks in "\\Music", the
// player thread behind it connected as start-up connects it, and the sound going into a WAV
// file through the wav-fast backend. The platform clock runs 20 times faster unless a test
// says otherwise.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/user/types.h"
#include "tests/ui/panel_fixture.h"
#include "tests/ui/threads/frame_log.h"
#include "ui/panel/transport_row.h"

namespace ui_test {

// A private notification or a status bar's timer, as the panel handled it, with what the
// centre and side bars showed right afterwards.
struct StatusEvent {
    UINT message;  // WM_PLAYERNOTIFY or WM_TIMER
    WPARAM code;   // the notification's code, or the timer's id
    LPARAM argument;
    DWORD tick;  // when it was posted (or the timer ran out)
    COLORREF centre, side;
};

struct Track {
    std::string name;
    std::vector<uint8_t> bytes;
    uint32_t result = 0;  // what one session of the file gives
};

// `copies` copies of a test stream back to back.
std::vector<uint8_t> testStream(const char* name, int copies = 1);

class PlayingPanelTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the tracks, notes what one session plays of each (sessionPcm; nothing for a track
    // whose session fails, after checking its result), builds the play
    // list from "\\Music\\*.mp3" (every row checked and numbered in name order) and starts the
    // player thread. `backend` is "wav-fast" or "wav" (paced by the platform clock).
    void startWith(const std::vector<Track>& tracks, const std::string& backend = "wav-fast");

    // Runs this thread's messages, recording status events, until `done` holds (false after a
    // minute of real time).
    bool pumpUntil(const std::function<bool()>& done);
    // Runs the messages that are ready now.
    void pumpNow();
    // Runs messages for `ms` of platform time.
    void pumpFor(DWORD ms);

    // The stylus on the screen, as the host delivers it; the messages are handled before these
    // return.
    void tap(int x, int y);
    void down(int x, int y);
    void up(int x, int y);

    // Waits until the player thread is held at a frame of FrameLog::holdAt.
    void waitUntilHeld();
    // Waits until the player thread idles after a stop request (playback off).
    void waitUntilStopped();
    // Waits until the list has ended: the end-of-list notification, then the stop it brings.
    void waitForEndOfList();

    // What the device was given so far (the device is closed first, so that the file is whole).
    std::vector<int16_t> played();

    // The log's text.
    std::string logText() const;
    // The battery idle time-out as the platform has it now, in seconds.
    static DWORD batteryTimeout();

    static std::vector<int16_t> joined(const std::vector<std::vector<int16_t>>& parts);

    FrameLog frames;
    std::vector<StatusEvent> events;
    std::map<std::string, std::vector<int16_t>> sessionPcm;  // by track name
    std::string output;

private:
    void dispatch(const MSG& message);
};

// Transport row positions.
inline constexpr int rowY = transportTapY;
inline constexpr int previousX = transportTapX(transportPrevious), skipBackX = transportTapX(transportSkipBack),
                     fastForwardX = transportTapX(transportFastForward), playPauseX = transportTapX(transportPlay),
                     stopX = transportTapX(transportStop), nextX = transportTapX(transportNext);

}  // namespace ui_test
