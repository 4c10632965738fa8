#include <atomic>
#include <thread>

#include "engine/file_access.h"
#include "platform/kernel/files.h"
#include "platform/kernel/objects.h"
#include "tests/engine/engine_fixture.h"

namespace {

class CloseFileRace : public orvix::testing::EngineTest {};

// The player thread (end of file) and the user-interface thread (shutdown) may both close
// the playing file; it must be closed exactly once.
TEST_F(CloseFileRace, TwoThreadsCloseThePlayingFileOnce) {
    device.write("track.mp3", "data");
    for (int round = 0; round < 200; ++round) {
        HANDLE h = INVALID_HANDLE_VALUE;
        ASSERT_EQ(openFile(u"\\track.mp3", GENERIC_READ, FILE_SHARE_READ, 0, &h, nullptr), 0u);
        player.fileHandle = h;
        std::atomic<bool> go{false};
        auto closer = [&] {
            while (!go) std::this_thread::yield();
            closeFile();
        };
        std::thread a(closer), b(closer);
        go = true;
        a.join();
        b.join();
        ASSERT_EQ(player.fileHandle, INVALID_HANDLE_VALUE);
        ASSERT_FALSE(CloseHandle(h));
    }
}

}  // namespace
