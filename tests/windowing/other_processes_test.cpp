#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"
#include "tests/support/temp_runtime.h"

namespace windowing_test {
namespace {

namespace fs = std::filesystem;

// Another process's answering socket, played by a thread: it answers each request with the
// next of `answers` and remembers what it was asked.
class FarProcess {
public:
    FarProcess(const fs::path& socketPath, std::vector<std::string> answers) : answers_(std::move(answers)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this] {
            for (const std::string& answer : answers_) {
                int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                std::string line;
                char c = 0;
                while (::recv(client, &c, 1, 0) == 1 && c != '\n') line.push_back(c);
                asked.push_back(line);
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~FarProcess() { end(); }
    // Stops listening, whether or not every answer was asked for.
    void stop() {
        ::shutdown(listener_, SHUT_RDWR);
        end();
    }
    // Waits until every answer was asked for.
    void end() {
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }
    std::vector<std::string> asked;

private:
    std::vector<std::string> answers_;
    int listener_ = -1;
    std::thread thread_;
};

class OtherProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(runtime.locks());
        std::filesystem::permissions(runtime.locks(), std::filesystem::perms::owner_all);
    }
    orvix::testing::TempRuntime runtime;
};

TEST_F(OtherProcessesTest, AWindowOfAnotherProcessIsFoundAndAskedToComeToTheFront) {
    FarProcess far(runtime.locks() / "mutex-Far.sock", {"4096\n", "1\n"});
    HWND found = FindWindowW(u"FarClass", u"Far title");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(IsWindow(found));  // a stand-in, not a window of ours
    EXPECT_TRUE(SetForegroundWindow(found));
    far.end();
    EXPECT_EQ(far.asked, (std::vector<std::string>{"find\t1\tFarClass\t1\tFar title", "front\t4096"}));

    // The process has gone: the request cannot be delivered.
    EXPECT_FALSE(SetForegroundWindow(found));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(OtherProcessesTest, ProcessesWithoutTheWindowOrWithoutAnAnswerFindNothing) {
    // A socket left by a process that died, and one whose process has no such window.
    int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (runtime.locks() / "mutex-Dead.sock").string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(dead);
    FarProcess other(runtime.locks() / "mutex-Other.sock", {"0\n"});

    EXPECT_EQ(FindWindowW(u"FarClass", nullptr), nullptr);
    other.end();
    EXPECT_EQ(other.asked, (std::vector<std::string>{"find\t1\tFarClass\t0\t"}));
}

TEST_F(OtherProcessesTest, AProcessOnAnotherDeviceRootIsNotAsked) {
    fs::path elsewhere = runtime.base() / "orvix" / platform::deviceFolderName("/another/device");
    ASSERT_NE(elsewhere, runtime.locks());
    fs::create_directories(elsewhere);
    FarProcess far(elsewhere / "mutex-Far.sock", {"4096\n"});
    EXPECT_EQ(FindWindowW(u"FarClass", nullptr), nullptr);
    far.stop();
    EXPECT_TRUE(far.asked.empty());
}

}  // namespace
}  // namespace windowing_test
