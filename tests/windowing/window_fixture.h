#pragma once
// A test window class that records every message it gets, and a fixture that cleans up the
// windows a test made.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/user/dispatch.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

namespace windowing_test {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Recorder {
public:
    void add(const Seen& s) {
        std::lock_guard guard(lock_);
        seen_.push_back(s);
    }
    std::vector<Seen> all() {
        std::lock_guard guard(lock_);
        return seen_;
    }
    // The messages of one kind (or all when 0) that one window got, in order.
    std::vector<Seen> of(HWND hwnd, UINT message = 0) {
        std::lock_guard guard(lock_);
        std::vector<Seen> out;
        for (const Seen& s : seen_) {
            if (s.hwnd == hwnd && (message == 0 || s.message == message)) out.push_back(s);
        }
        return out;
    }
    void clear() {
        std::lock_guard guard(lock_);
        seen_.clear();
    }

private:
    std::mutex lock_;
    std::vector<Seen> seen_;
};

Recorder& recorder();

// The recording class "TestWindow": records, then answers WM_USER + 1 with wParam + lParam and
// passes everything else to DefWindowProcW.
inline constexpr const char16_t* testClass = u"TestWindow";
void registerTestClass();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND makeTopLevel(int x = 0, int y = 0, int w = 240, int h = 320, DWORD style = WS_VISIBLE);
    HWND makeChild(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_VISIBLE);
    std::vector<HWND> made;
};

}  // namespace windowing_test
