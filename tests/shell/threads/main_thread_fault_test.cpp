// A fault on the user-interface thread, inside the message loop: start-up's guard catches it,
// shows and logs the main-thread record, runs the exit steps and returns the exception code.

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/fault_guard.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/threads/running_player.h"

namespace shell_test {
namespace {

// Dispatched as a timer procedure on the player's own thread: a write to an address that is
// never mapped (volatile, so that the compiler cannot see what it holds).
int* volatile unmapped = reinterpret_cast<int*>(uintptr_t{16});
void faultingTimer(HWND, UINT, UINT_PTR, DWORD) { *unmapped = 1; }

TEST_F(ProgramTest, AFaultInTheMessageLoopIsShownLoggedAndEndsTheStart) {
    platform::clearShownMessageBoxes();
    platform::setMessageBoxAnswer(IDOK);
    RunningPlayer running(folder, runtime);
    ASSERT_NE(running.panel(), nullptr);

    PostMessageW(running.panel(), WM_TIMER, 0, reinterpret_cast<LPARAM>(&faultingTimer));
    EXPECT_EQ(static_cast<DWORD>(running.result()), EXCEPTION_ACCESS_VIOLATION);

    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Varnik: level=92");  // the message loop's stage
    EXPECT_EQ(boxes[0].text.rfind(u"Mxc=C0000005 fl=0 #1\r\nlvl=92 addr=", 0), 0u);
    EXPECT_NE(readFile(running.root / "Zu_excpt.txt").find("Mxc=C0000005 fl=0 #1\r\nlvl=92"), std::string::npos);
    platform::setMessageBoxAnswer(0);
}

}  // namespace
}  // namespace shell_test
