// Closing the panel window while the player thread plays, and while it is stuck.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/playback/audio_output.h"
#include "engine/player_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/fault_injection.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/time.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/ui/threads/playing_panel.h"
#include "ui/panel/ui_state.h"

namespace ui_test {
namespace {

class ClosePanel : public PlayingPanelTest {
protected:
    std::string hiveText() const {
        std::ifstream in(device->host("registry.reg"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(ClosePanel, ClosingWhilePlayingStopsSavesRestoresAndNotesTheLastFile) {
    device->write("Zu_excpt.txt", std::string("--\r\n"));  // the log as start-up leaves it
    const DWORD before = batteryTimeout();
    // Paced by the platform clock, so that the track is still playing at the close.
    startWith({{"a1.mp3", testStream("l3-sin1k0db.bit", 2)}}, "wav");
    frames.holdAt("a1.mp3", 40);
    tap(playPauseX, rowY);
    waitUntilHeld();
    ASSERT_NE(batteryTimeout(), before);  // raised for playback
    frames.release();

    SendMessageW(panel(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(panel()));
    EXPECT_EQ(player.playing, 0u);
    EXPECT_EQ(outputOpen(), 0u);
    EXPECT_EQ(batteryTimeout(), before);
    EXPECT_EQ(WaitForSingleObject(player.playerThread, 0), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    GetExitCodeThread(player.playerThread, &code);
    EXPECT_EQ(code, 0u);  // it ended by itself
    EXPECT_LT(played().size(), sessionPcm["a1.mp3"].size());  // the audio stopped
    EXPECT_NE(hiveText().find("\"z\"=dword:00000008"), std::string::npos);
    EXPECT_NE(logText().find("\r\nlast played:\r\n<\\Music\\a1.mp3>\r\n"), std::string::npos) << logText();
}

HANDLE letGo = nullptr, gone = nullptr;

// A player thread that waits for something that does not come before the close is over.
DWORD stuckPlayer(LPVOID) {
    WaitForSingleObject(letGo, INFINITE);
    SetEvent(gone);
    return 0;
}

TEST_F(ClosePanel, APlayerThreadStuckInAWaitIsAbandonedAfterFiveSecondsAndTheWindowCloses) {
    // Not faster: the close's own work, scaled up, must stay small beside the session's second.
    platform::setTimeScale(10);
    letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    player.playerThread = CreateThread(nullptr, 0, stuckPlayer, nullptr, 0, nullptr);
    ASSERT_NE(player.playerThread, nullptr);

    const DWORD start = GetTickCount();
    SendMessageW(panel(), WM_CLOSE, 0, 0);
    EXPECT_GE(GetTickCount() - start, 6000u);  // the session's second and the five of the wait
    EXPECT_FALSE(IsWindow(panel()));
    DWORD code = 0;
    GetExitCodeThread(player.playerThread, &code);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(WaitForSingleObject(player.playerThread, 0), WAIT_OBJECT_0);

    SetEvent(letGo);  // lets the abandoned thread run out
    EXPECT_EQ(WaitForSingleObject(gone, 10000), WAIT_OBJECT_0);
    CloseHandle(letGo);
    CloseHandle(gone);
}

// The session's open hangs, as on a network mount that stopped answering (the way a FIFO
// hung it before opens stopped waiting): the close still stops, saves, writes its log record
// and abandons the thread after its wait, because no lock of the file layer is held meanwhile.
TEST_F(ClosePanel, ClosingWhileTheSessionsOpenHangsEndsInOrder) {
    namespace fault = platform::fault;
    platform::setTimeScale(100);
    device->write("Zu_excpt.txt", std::string("--\r\n"));
    startWith({{"a1.mp3", testStream("l3-si.bit")}});
    fault::holdCalls(fault::Point::open, ERROR_GEN_FAILURE);  // the next open is the session's
    tap(playPauseX, rowY);
    ASSERT_TRUE(pumpUntil([] { return fault::heldNow(fault::Point::open) == 1; }));

    SendMessageW(panel(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(panel()));
    EXPECT_EQ(fault::heldNow(fault::Point::open), 1u);  // it hung all through the close
    DWORD code = 0;
    GetExitCodeThread(player.playerThread, &code);
    EXPECT_EQ(code, 1u);  // abandoned after the wait
    EXPECT_NE(hiveText().find("\"z\"=dword:00000008"), std::string::npos);
    EXPECT_NE(logText().find("\r\nlast played:\r\n<\\Music\\a1.mp3>\r\n"), std::string::npos) << logText();

    // The mount gives up at last: the abandoned thread's session fails and the thread runs out.
    fault::releaseHeldCalls();
    EXPECT_TRUE(pumpUntil([] { return fault::heldNow(fault::Point::open) == 0 && player.playerEntryState == 0; }));
}

}  // namespace
}  // namespace ui_test
