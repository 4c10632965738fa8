/*
 * Implements the shared fixture: windows of one test class write each message they get to a single
 * process-wide recorder, and WindowTest empties it around each test and destroys the windows
 * listed in `made`.
 */
#include "window_fixture.h"

namespace windowing_test {

Recorder& recorder() {
    static Recorder r;
    return r;
}

namespace {

LRESULT recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before handling, so messages sent from within DefWindowProcW come later in the
    // list.
    recorder().add(Seen{hwnd, message, wParam, lParam});
    if (message == WM_USER + 1) return static_cast<LRESULT>(wParam) + lParam;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerTestClass() {
    // A second registration of the same name would fail, so it runs once and each later test
    // checks the stored result.
    static bool done = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = recordingProcedure;
        c.lpszClassName = testClass;
        return RegisterClassW(&c) != 0;
    }();
    ASSERT_TRUE(done);
}

void WindowTest::SetUp() {
    registerTestClass();
    // Pumped before clearing, or leftover messages would be recorded during the test.
    platform::pumpPending();
    recorder().clear();
}

void WindowTest::TearDown() {
    // Newest first, so children go before their parents. IsWindow skips those the test already
    // destroyed and any null handle from a failed creation.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (IsWindow(*it)) DestroyWindow(*it);
    }
    platform::pumpPending();
    recorder().clear();
}

HWND WindowTest::makeTopLevel(int x, int y, int w, int h, DWORD style) {
    HWND hwnd = CreateWindowExW(0, testClass, u"top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    made.push_back(hwnd);
    return hwnd;
}

HWND WindowTest::makeChild(HWND parent, int id, int x, int y, int w, int h, DWORD style) {
    HWND hwnd = CreateWindowExW(0, testClass, u"child", WS_CHILD | style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    made.push_back(hwnd);
    return hwnd;
}

}  // namespace windowing_test
