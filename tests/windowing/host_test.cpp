#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/host/headless/headless.h"
#include "platform/host/host.h"
#include "platform/host/script.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/kernel/time.h"
#include "platform/shell/gesture.h"
#include "platform/user/dispatch.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

namespace fs = std::filesystem;

// A small program: taps are recorded, a tap-and-hold opens a menu, the action key shows a
// message box, typed characters are collected, WM_CLOSE ends it.
struct App {
    std::vector<POINT> taps;
    std::vector<int> menuChoices;
    std::vector<int> boxAnswers;
    std::u16string typed;
    bool closed = false;
};
App app;

LRESULT appProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            app.taps.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            SHRGINFO info{20, hwnd, app.taps.back(), SHRG_RETURNCMD};
            if (SHRecognizeGesture(&info) == GN_CONTEXTMENU) {
                HMENU menu = CreatePopupMenu();
                AppendMenuW(menu, MF_STRING, 11, u"Check all");
                AppendMenuW(menu, MF_STRING, 12, u"Uncheck all");
                POINT p = app.taps.back();
                ClientToScreen(hwnd, &p);
                app.menuChoices.push_back(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, p.x, p.y, 0, hwnd, nullptr));
                DestroyMenu(menu);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_F23) app.boxAnswers.push_back(MessageBoxW(hwnd, u"Saved", u"Orvix", MB_ICONINFORMATION));
            return 0;
        case WM_CHAR:
            app.typed.push_back(static_cast<char16_t>(wParam));
            return 0;
        case WM_CLOSE:
            app.closed = true;
            DestroyWindow(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HWND startApp() {
    static bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = appProcedure;
        c.lpszClassName = u"ScriptApp";
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        return RegisterClassW(&c) != 0;
    }();
    EXPECT_TRUE(registered);
    app = App{};
    HWND w = CreateWindowExW(0, u"ScriptApp", u"Orvix v3.52.3.18", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
    SetForegroundWindow(w);
    return w;
}

// Pumps the test thread (the app's UI thread) until the app has closed, at most 20 s.
void pumpUntilClosed() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!app.closed && std::chrono::steady_clock::now() < end) platform::pumpFor(20);
}

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("orvix-host-" + std::to_string(::getpid()) + "-" + name);
}

std::atomic<bool> lit{false};
std::atomic<int> litWhenAsked{-1};  // what "lit" was when the script first asked for "next"

bool isLit(uint32_t) { return lit; }
bool never(uint32_t) { return false; }
bool next(uint32_t) {
    if (litWhenAsked < 0) litWhenAsked = lit ? 1 : 0;
    return true;
}

TEST(Script, ParsesEveryCommandAndNamesTheFirstBadLine) {
    platform::setScriptStates({{"lit", false, isLit}, {"taps", true, never}});
    std::vector<platform::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(platform::parseScript("# setup\n\ntap 1 2\ndown 3 4\nup 3 4\nhold 5 6 700\nkey app1\n"
                                      "type \\Storage Card\\*.mp3\nwait 250\nshot out.png\r\n"
                                      "waitfor idle\nwaitfor lit\nwaitfor taps 12\nquit\n",
                                      commands, error))
        << error;
    ASSERT_EQ(commands.size(), 12u);
    EXPECT_EQ(commands[0].kind, platform::ScriptCommand::Kind::Tap);
    EXPECT_EQ(commands[3].milliseconds, 700u);
    EXPECT_EQ(commands[5].text, "\\Storage Card\\*.mp3");
    EXPECT_EQ(commands[7].text, "out.png");
    EXPECT_EQ(commands[8].kind, platform::ScriptCommand::Kind::WaitFor);
    EXPECT_EQ(commands[8].text, "idle");
    EXPECT_EQ(commands[10].text, "taps");
    EXPECT_EQ(commands[10].number, 12u);
    EXPECT_EQ(commands[11].line, 14);

    struct Bad {
        const char* script;
        const char* message;
    } bad[] = {{"tap 1\n", "line 1: tap needs X"},
               {"wait\n", "line 1: wait needs milliseconds"},
               {"tap 1 2\ntap 240 5\n", "line 2: tap needs X"},
               {"hold 1 2 -5\n", "line 1: hold needs milliseconds"},
               {"jump 1 2\n", "line 1: unknown command \"jump\""},
               {"quit now\n", "line 1: unexpected \"now\""},
               {"shot\n", "line 1: shot needs a file name"},
               {"waitfor\n", "line 1: waitfor needs a state (idle, lit, taps N)"},
               {"waitfor flying\n", "line 1: unknown state \"flying\" (the states: idle, lit, taps N)"},
               {"waitfor taps\n", "line 1: waitfor taps needs a number"},
               {"waitfor taps -1\n", "line 1: waitfor taps needs a number"},
               {"waitfor lit 3\n", "line 1: unexpected \"3\" after waitfor lit"},
               {"waitfor idle now\n", "line 1: unexpected \"now\" after waitfor idle"}};
    for (const Bad& b : bad) {
        commands.clear();
        error.clear();
        EXPECT_FALSE(platform::parseScript(b.script, commands, error)) << b.script;
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
    platform::setScriptStates({});
}

TEST(Script, DrivesTapsAMenuAMessageBoxTypingAndAShot) {
    platform::setTimeScale(10);
    startApp();
    fs::path shot = scratch("box.png");
    fs::path script = scratch("script.txt");
    std::ofstream(script) << "tap 20 30\n"
                             "hold 100 150 3000\n"
                             "key down\n"
                             "key down\n"
                             "key action\n"
                             "type ab\\c\n"
                             "key action\n"
                             "shot " << shot.string() << "\n"
                             "key action\n"
                             "quit\n";
    std::string error;
    ASSERT_TRUE(platform::startScript(script.string(), true, error)) << error;
    pumpUntilClosed();
    EXPECT_TRUE(platform::finishScript(error)) << error;
    platform::setTimeScale(1);
    EXPECT_TRUE(app.closed);
    ASSERT_EQ(app.taps.size(), 2u);
    EXPECT_EQ(app.taps[0].x, 20);
    EXPECT_EQ(app.taps[0].y, 30);
    EXPECT_EQ(app.menuChoices, (std::vector<int>{12}));
    EXPECT_EQ(app.typed, u"ab\\c");
    EXPECT_EQ(app.boxAnswers, (std::vector<int>{IDOK}));
    EXPECT_TRUE(fs::file_size(shot) > 100);
    fs::remove(shot);
    fs::remove(script);
}

TEST(Script, HeadlessRunWithoutQuitStillClosesAndABadKeyIsReported) {
    startApp();
    fs::path script = scratch("bad.txt");
    std::ofstream(script) << "tap 5 5\nkey sideways\ntap 6 6\n";
    std::string error;
    ASSERT_TRUE(platform::startScript(script.string(), true, error)) << error;
    pumpUntilClosed();
    EXPECT_FALSE(platform::finishScript(error));
    EXPECT_NE(error.find("line 2: unknown key \"sideways\""), std::string::npos) << error;
    EXPECT_TRUE(app.closed);
    EXPECT_EQ(app.taps.size(), 1u);
    EXPECT_FALSE(platform::startScript(scratch("missing.txt").string(), true, error));
    fs::remove(script);
}

// Runs the script file `text` against the small program until it closes; finishScript's result.
bool runAppScript(const std::string& text, std::string& error) {
    startApp();
    fs::path script = scratch("waitfor.txt");
    std::ofstream(script) << text;
    EXPECT_TRUE(platform::startScript(script.string(), true, error)) << error;
    pumpUntilClosed();
    fs::remove(script);
    return platform::finishScript(error);
}

TEST(Script, WaitForGoesOnOnceTheStateHolds) {
    lit = false;
    litWhenAsked = -1;
    platform::setScriptStates({{"lit", false, isLit}, {"next", false, next}});
    // Lit a while after the start, in real time, from a thread of its own.
    std::thread lighter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lit = true;
    });
    std::string error;
    EXPECT_TRUE(runAppScript("waitfor idle\nwaitfor lit\nwaitfor next\ntap 7 7\nquit\n", error)) << error;
    lighter.join();
    EXPECT_EQ(litWhenAsked, 1);  // the script went on only once "lit" held
    EXPECT_EQ(app.taps.size(), 1u);
    platform::setScriptStates({});
}

TEST(Script, AStateThatNeverComesFailsTheScriptWithItsLine) {
    lit = true;
    platform::setScriptStates({{"lit", false, isLit}, {"never", false, never}});
    platform::setStateTimeout(200);
    std::string error;
    EXPECT_FALSE(runAppScript("waitfor lit\ntap 7 7\nwaitfor never\ntap 8 8\n", error));
    EXPECT_NE(error.find(", line 3: waitfor never: not reached in 200 ms"), std::string::npos) << error;
    EXPECT_EQ(app.taps.size(), 1u);  // the script stopped there
    EXPECT_TRUE(app.closed);         // and the headless run closed all the same
    platform::setStateTimeout(platform::stateTimeoutMs);
    platform::setScriptStates({});
}

TEST(HostOptions, AreTakenWithTheirValuesAndBadValuesAreNamed) {
    const char* argv[] = {"orvix", "--headless", "--scale", "3", "--time-scale", "50", "--oem", "HP iPAQ h3850",
                          "--root", "x", "--scale", "9"};
    int argc = 12;
    platform::HostOptions options;
    std::string error;
    std::vector<platform::OptionResult> results;
    for (int i = 1; i < argc; ++i) results.push_back(platform::takeHostOption(argc, const_cast<char**>(argv), i, options, error));
    using R = platform::OptionResult;
    EXPECT_EQ(results, (std::vector<R>{R::Taken, R::Taken, R::Taken, R::Taken, R::NotMine, R::NotMine, R::Bad}));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.scale, 3u);
    EXPECT_EQ(options.timeScale, 50u);
    EXPECT_EQ(options.oemInfo, "HP iPAQ h3850");
    EXPECT_NE(error.find("--scale needs a factor 1..8"), std::string::npos);
}

TEST(HeadlessApi, SavesTheShownPictureAndReadsPixels) {
    HDC dc = GetDC(nullptr);
    RECT r{0, 0, 240, 320};
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(platform::headless::pixel(239, 319), RGB(10, 20, 30));
    EXPECT_EQ(platform::headless::pixel(240, 0), 0u);
    fs::path file = scratch("shot.png");
    ASSERT_TRUE(platform::headless::savePng(file.string()));
    EXPECT_GT(fs::file_size(file), 50u);
    fs::remove(file);
    EXPECT_FALSE(platform::headless::savePng("/nonexistent-folder/x.png"));
}

TEST(SdlHost, MapsMouseAndKeysOntoTheScreenAndClosingSendsClose) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(platform::startSdlHost(2, error)) << error;
    registerTestClass();
    HWND w = CreateWindowExW(0, testClass, u"Orvix", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(w);
    SetFocus(w);
    platform::pumpPending();
    recorder().clear();
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 41;
    e.button.y = 61;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F3;
    push(k);
    k.key.keysym.sym = SDLK_RETURN;
    push(k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.text[0] = '+';
    push(t);
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recorder().of(w, WM_CLOSE).empty() && std::chrono::steady_clock::now() < end) platform::pumpFor(10);
    platform::stopSdlHost();
    auto downs = recorder().of(w, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(20, 30));
    auto hot = recorder().of(w, WM_HOTKEY);
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(hot[0].lParam)), VK_APP3);
    std::vector<WPARAM> keys;
    for (const Seen& s : recorder().of(w, WM_KEYDOWN)) keys.push_back(s.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F23, VK_VOLUME_UP_KEY}));
    EXPECT_EQ(recorder().of(w, WM_CLOSE).size(), 1u);
    if (IsWindow(w)) DestroyWindow(w);
    platform::pumpPending();
}

}  // namespace
}  // namespace windowing_test
