#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/close_on_signal.h"

namespace {

// The display library ends the process with exit() when its server goes away, while the
// signal watcher still runs: the process must end with that status, not abort.
TEST(CloseOnSignal, AnExitWhileTheWatcherRunsEndsWithItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!platform::startCloseOnSignal()) std::_Exit(3);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
