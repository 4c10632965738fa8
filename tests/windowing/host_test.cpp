/*
 * Runs the platform's hosts end to end: input scripts drive a small window program, and hand-made
 * SDL events drive a recording window on SDL's dummy drivers. Input is queued or started first,
 * then the test thread pumps messages until the window closes or a deadline passes, and the
 * recorded results are compared. The script tests share the global app, the lit flags and the
 * registered script states, so they set these up at the start and clear the states at the end. The
 * SDL tests start the host before they push events and stop it when done. Shorter tests cover host
 * options and saved pictures.
 */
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
#include "platform/host/common/desktop_requests.h"
#include "platform/host/common/script.h"
#include "platform/host/headless/headless.h"
#include "platform/host/host.h"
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
    // Client coordinates of each button press, including a press that turns into a hold.
    std::vector<POINT> taps;
    // The command id each menu returned: 11 or 12, or 0 when it was dismissed without a choice.
    std::vector<int> menuChoices;
    std::vector<int> boxAnswers;
    std::u16string typed;
    // Set by WM_CLOSE; pumpUntilClosed stops on it.
    bool closed = false;
};
// Filled in by appProcedure and replaced by startApp, so the results of one run stay readable
// until the next one starts.
App app;

LRESULT appProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            // Recorded before the gesture is known, so a tap-and-hold counts as a tap too: the
            // script with one tap and one hold expects two entries.
            app.taps.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            SHRGINFO info{20, hwnd, app.taps.back(), SHRG_RETURNCMD};
            if (SHRecognizeGesture(&info) == GN_CONTEXTMENU) {
                HMENU menu = CreatePopupMenu();
                AppendMenuW(menu, MF_STRING, 11, u"Check all");
                AppendMenuW(menu, MF_STRING, 12, u"Uncheck all");
                POINT p = app.taps.back();
                // The press came in client coordinates, while TrackPopupMenu wants screen
                // coordinates.
                ClientToScreen(hwnd, &p);
                // TPM_RETURNCMD makes the chosen id the return value instead of a WM_COMMAND
                // message. TPM_BOTTOMALIGN puts the menu's bottom edge at the point, so it opens
                // upwards.
                app.menuChoices.push_back(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, p.x, p.y, 0, hwnd, nullptr));
                DestroyMenu(menu);
            }
            return 0;
        }
        case WM_KEYDOWN:
            // The box runs its own message loop, so this handler does not return until the box is
            // answered. A script therefore needs one action key to open it and another to close
            // it.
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
    // A class name can be registered just once in a process, so the static does it on the first
    // call and later tests reuse the class.
    static bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = appProcedure;
        c.lpszClassName = u"ScriptApp";
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        return RegisterClassW(&c) != 0;
    }();
    EXPECT_TRUE(registered);
    // Cleared before the window exists, so that nothing the new window records is wiped.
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
    // The process id keeps test processes that run at the same time from sharing files.
    return fs::temp_directory_path() / ("orvix-host-" + std::to_string(::getpid()) + "-" + name);
}

// Atomic because WaitForGoesOnOnceTheStateHolds sets it from a second thread while the script's
// state check reads it.
std::atomic<bool> lit{false};
std::atomic<int> litWhenAsked{-1};  // what "lit" was when the script first asked for "next"

bool isLit(uint32_t) { return lit; }
bool never(uint32_t) { return false; }
// Holds at once, so "waitfor next" does not wait; its use is to note, on the first call only,
// whether "lit" was already true. The -1 marks "not asked yet".
bool next(uint32_t) {
    if (litWhenAsked < 0) litWhenAsked = lit ? 1 : 0;
    return true;
}

TEST(Script, ParsesEveryCommandAndNamesTheFirstBadLine) {
    // The flag says whether the state takes a number: "waitfor taps" needs one, and "waitfor lit
    // 3" is refused.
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
    // The text of type runs to the end of the line, with its space and backslashes kept as they
    // are.
    EXPECT_EQ(commands[5].text, "\\Storage Card\\*.mp3");
    EXPECT_EQ(commands[7].text, "out.png");
    EXPECT_EQ(commands[8].kind, platform::ScriptCommand::Kind::WaitFor);
    EXPECT_EQ(commands[8].text, "idle");
    EXPECT_EQ(commands[10].text, "taps");
    EXPECT_EQ(commands[10].number, 12u);
    EXPECT_EQ(commands[11].line, 14);

    // One mistake per script. The third has a good first line, to show that the reported number is
    // that of the bad line; its X of 240 is one past the last column, 239.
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
        // A search that may match only at position 0, which makes this a "starts with" test: the
        // real message may go on after the quoted part.
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
    // The states are global to the process, so they are cleared for the tests that follow.
    platform::setScriptStates({});
}

TEST(Script, DrivesTapsAMenuAMessageBoxTypingAndAShot) {
    platform::setTimeScale(10);
    startApp();
    fs::path shot = scratch("box.png");
    fs::path script = scratch("script.txt");
    // The first tap is only recorded. The hold opens the menu, two downs move to its second item
    // and the action key picks it, giving 12. The typed text reaches the window as WM_CHAR. The
    // next action key opens the message box, shot saves the screen while it is up, and the last
    // action key answers it with IDOK before quit closes the window.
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
    // Put back before the ASSERT below, which leaves the test at once when it fails.
    platform::setTimeScale(1);
    EXPECT_TRUE(app.closed);
    ASSERT_EQ(app.taps.size(), 2u);
    EXPECT_EQ(app.taps[0].x, 20);
    EXPECT_EQ(app.taps[0].y, 30);
    EXPECT_EQ(app.menuChoices, (std::vector<int>{12}));
    EXPECT_EQ(app.typed, u"ab\\c");
    EXPECT_EQ(app.boxAnswers, (std::vector<int>{IDOK}));
    // Shows only that a picture of some size was written; what it contains is not compared.
    EXPECT_TRUE(fs::file_size(shot) > 100);
    fs::remove(shot);
    fs::remove(script);
}

TEST(Script, HeadlessRunWithoutQuitStillClosesAndABadKeyIsReported) {
    startApp();
    fs::path script = scratch("bad.txt");
    // A wrong key name gets past startScript and is reported by finishScript, after the run. The
    // script ends at that line, so the second tap is not played and one tap is recorded.
    std::ofstream(script) << "tap 5 5\nkey sideways\ntap 6 6\n";
    std::string error;
    ASSERT_TRUE(platform::startScript(script.string(), true, error)) << error;
    pumpUntilClosed();
    EXPECT_FALSE(platform::finishScript(error));
    EXPECT_NE(error.find("line 2: unknown key \"sideways\""), std::string::npos) << error;
    EXPECT_TRUE(app.closed);
    EXPECT_EQ(app.taps.size(), 1u);
    // A script file that cannot be found fails at the start instead, so there is nothing to pump
    // or finish.
    EXPECT_FALSE(platform::startScript(scratch("missing.txt").string(), true, error));
    fs::remove(script);
}

// Runs the script file `text` against the small program until it closes; finishScript's result.
bool runAppScript(const std::string& text, std::string& error) {
    startApp();
    fs::path script = scratch("waitfor.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before startScript opens it.
    std::ofstream(script) << text;
    EXPECT_TRUE(platform::startScript(script.string(), true, error)) << error;
    pumpUntilClosed();
    fs::remove(script);
    return platform::finishScript(error);
}

TEST(Script, WaitForGoesOnOnceTheStateHolds) {
    // Both are left over from whichever test ran before, so they are reset before the thread
    // starts.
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
    // A std::thread must be joined before it is destroyed, or the program is terminated.
    lighter.join();
    EXPECT_EQ(litWhenAsked, 1);  // the script went on only once "lit" held
    EXPECT_EQ(app.taps.size(), 1u);
    platform::setScriptStates({});
}

TEST(Script, AStateThatNeverComesFailsTheScriptWithItsLine) {
    lit = true;
    platform::setScriptStates({{"lit", false, isLit}, {"never", false, never}});
    // A short limit keeps the test quick; the default is put back below because the setting
    // outlives the test.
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
    // --root is not one of the host's options, and the second --scale has a value outside 1..8.
    const char* argv[] = {"orvix", "--headless", "--scale", "3", "--time-scale", "50", "--oem", "HP iPAQ h3850",
                          "--root", "x", "--scale", "9"};
    int argc = 12;
    platform::HostOptions options;
    std::string error;
    std::vector<platform::OptionResult> results;
    // An option that takes a value moves i on past it. The 11 arguments so give 7 results:
    // --headless, --scale 3, --time-scale 50 and --oem with its text are taken, --root and x are
    // each refused, and --scale 9 is bad.
    for (int i = 1; i < argc; ++i) results.push_back(platform::takeHostOption(argc, const_cast<char**>(argv), i, options, error));
    using R = platform::OptionResult;
    EXPECT_EQ(results, (std::vector<R>{R::Taken, R::Taken, R::Taken, R::Taken, R::NotMine, R::NotMine, R::Bad}));
    EXPECT_TRUE(options.headless);
    // The first --scale still counts: the bad one after it leaves the stored value alone.
    EXPECT_EQ(options.scale, 3u);
    EXPECT_EQ(options.timeScale, 50u);
    EXPECT_EQ(options.oemInfo, "HP iPAQ h3850");
    EXPECT_NE(error.find("--scale needs a factor 1..8"), std::string::npos);
}

// Fills `r` of the screen with `colour`.
void paintScreen(RECT r, COLORREF colour) {
    // A null window gives a DC for the whole screen, so the picture can be changed without any
    // window or message.
    HDC dc = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
}

TEST(HeadlessApi, SavesTheShownPictureAndReadsPixels) {
    // The right and bottom edges of a RECT are not filled, so 239,319 is the last pixel painted.
    // Column 240 lies outside the screen and reads as 0.
    paintScreen(RECT{0, 0, 240, 320}, RGB(10, 20, 30));
    EXPECT_EQ(platform::headless::pixel(239, 319), RGB(10, 20, 30));
    EXPECT_EQ(platform::headless::pixel(240, 0), 0u);
    fs::path file = scratch("shot.png");
    ASSERT_TRUE(platform::headless::savePng(file.string()));
    EXPECT_GT(fs::file_size(file), 50u);
    fs::remove(file);
    // A missing folder is a failure; savePng does not create it.
    EXPECT_FALSE(platform::headless::savePng("/nonexistent-folder/x.png"));
}

// The SDL host on SDL's dummy drivers: no display or sound needed, its events fed by hand.
testing::AssertionResult startDummySdlHost() {
    // SDL reads these when its video and audio start, so they must be set before startSdlHost. The
    // 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // At scale 2 a window position is twice the screen position, which the mouse checks below rely
    // on.
    if (platform::startSdlHost(2, error)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << error;
}

// The recording test window, in front with the focus, nothing recorded yet.
HWND frontTestWindow() {
    registerTestClass();
    HWND w = CreateWindowExW(0, testClass, u"Orvix", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(w);
    SetFocus(w);
    // Creating and activating the window causes messages of its own. They are pumped out before
    // the recorder is cleared, so that the tests see only what their events caused.
    platform::pumpPending();
    recorder().clear();
    return w;
}

TEST(SdlHost, MapsMouseAndKeysOntoTheScreenAndClosingSendsClose) {
    ASSERT_TRUE(startDummySdlHost());
    HWND w = frontTestWindow();
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Odd on purpose: halved and rounded down, 41,61 in the window becomes 20,30 on the screen.
    e.button.x = 41;
    e.button.y = 61;
    push(e);
    // The same event is used again with only its type changed, so the release happens where the
    // press did.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // F3 arrives as a WM_HOTKEY for VK_APP3, while Return arrives as an ordinary key press,
    // VK_F23.
    k.key.keysym.sym = SDLK_F3;
    push(k);
    k.key.keysym.sym = SDLK_RETURN;
    push(k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // A typed plus sign is turned into the volume-up key.
    t.text.text[0] = '+';
    push(t);
    SDL_Event q{};
    // Pushed last because its WM_CLOSE ends the wait below; SDL's queue keeps its order, so the
    // events before it have been taken by then.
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
    // The high word of a WM_HOTKEY lParam is the virtual key; the low word holds the modifiers.
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(hot[0].lParam)), VK_APP3);
    std::vector<WPARAM> keys;
    for (const Seen& s : recorder().of(w, WM_KEYDOWN)) keys.push_back(s.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F23, VK_VOLUME_UP_KEY}));
    EXPECT_EQ(recorder().of(w, WM_CLOSE).size(), 1u);
    // DefWindowProcW answers WM_CLOSE by destroying the window, so it may be gone already.
    if (IsWindow(w)) DestroyWindow(w);
    platform::pumpPending();
}

TEST(SdlHost, MediaKeysSpaceWheelDropsMuteAndTheTrackTitleReachThePlayer) {
    ASSERT_TRUE(startDummySdlHost());
    HWND w = frontTestWindow();
    // This and the next call are made to empty the lists, so that the checks at the end see only
    // this test's drop and request.
    platform::takeDroppedPaths();
    platform::takeDesktopRequests();
    platform::setTrackTitle(u"Small Rain - Orvix");
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    // Play, next, previous, stop and Space come out as hotkeys, in this order: VK_APP4, VK_APP2,
    // VK_APP1, VK_APP3, VK_APP4. The volume keys arrive as WM_KEYDOWN, and mute as a desktop
    // request instead of a window message.
    for (SDL_Keycode key : {SDLK_AUDIOPLAY, SDLK_AUDIONEXT, SDLK_AUDIOPREV, SDLK_AUDIOSTOP, SDLK_SPACE, SDLK_VOLUMEUP,
                            SDLK_VOLUMEDOWN, SDLK_AUDIOMUTE}) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = key;
        push(k);
    }
    SDL_Event space{};
    space.type = SDL_TEXTINPUT;  // Space's text: played already, so not typed
    space.text.text[0] = ' ';
    push(space);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;  // two notches towards the user
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 200;
    push(wheel);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // Whoever takes an SDL_DROPFILE event frees its file name with SDL_free, so the name must come
    // from SDL's allocator; a literal would not do.
    drop.drop.file = SDL_strdup("/music/Small Rain.mp3");
    push(drop);
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (recorder().of(w, WM_CLOSE).empty() && std::chrono::steady_clock::now() < end) platform::pumpFor(10);
    std::string title;
    // SDL numbers windows upwards from 1 and the earlier tests had windows too, so the id is not
    // known; ids without a window give null and are passed over. This has to happen before the
    // host stops and its window goes.
    for (Uint32 id = 1; id < 16 && title.empty(); ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) title = SDL_GetWindowTitle(window);
    }
    platform::stopSdlHost();
    platform::setTrackTitle(u"");

    std::vector<UINT> buttons;
    for (const Seen& s : recorder().of(w, WM_HOTKEY)) buttons.push_back(HIWORD(static_cast<uintptr_t>(s.lParam)));
    EXPECT_EQ(buttons, (std::vector<UINT>{VK_APP4, VK_APP2, VK_APP1, VK_APP3, VK_APP4}));
    std::vector<WPARAM> keys;
    for (const Seen& s : recorder().of(w, WM_KEYDOWN)) keys.push_back(s.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_VOLUME_UP_KEY, VK_VOLUME_DOWN_KEY}));
    EXPECT_TRUE(recorder().of(w, WM_CHAR).empty());
    auto wheels = recorder().of(w, WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    // HIWORD is unsigned, so two notches towards the user read as 65296 until the cast makes them
    // -240.
    EXPECT_EQ(static_cast<int16_t>(HIWORD(wheels[0].wParam)), -2 * WHEEL_DELTA);
    // The pointer at 100,200 in the window, halved by the scale.
    EXPECT_EQ(wheels[0].lParam, MAKELPARAM(50, 100));
    EXPECT_EQ(platform::takeDroppedPaths(), (std::vector<std::string>{"/music/Small Rain.mp3"}));
    EXPECT_EQ(platform::takeDesktopRequests(), (std::vector<platform::DesktopRequest>{platform::DesktopRequest::Mute}));
    EXPECT_EQ(title, "Small Rain - Orvix");
    if (IsWindow(w)) DestroyWindow(w);
    platform::pumpPending();
}

// Waits up to ten seconds for the window to have been presented more than `seen` times.
bool presentedAfter(unsigned seen) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps without pumping messages, so a present seen here came about without this thread's
    // help.
    while (platform::sdlPresentCount() <= seen && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return platform::sdlPresentCount() > seen;
}

// The window events a desktop sends when it has shown something else in the window (or
// nothing): each brings the unchanged picture back; a move alone does not.
TEST(SdlHost, PresentsTheUnchangedPictureAgainAfterEveryWindowEventThatLosesIt) {
    ASSERT_TRUE(startDummySdlHost());
    ASSERT_TRUE(presentedAfter(0));  // the first picture

    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    const struct {
        Uint8 event;
        const char* name;
    } losing[] = {{SDL_WINDOWEVENT_EXPOSED, "exposed"},           {SDL_WINDOWEVENT_RESTORED, "restored"},
                  {SDL_WINDOWEVENT_SHOWN, "shown"},               {SDL_WINDOWEVENT_SIZE_CHANGED, "size changed"},
                  {SDL_WINDOWEVENT_RESIZED, "resized"},           {SDL_WINDOWEVENT_MAXIMIZED, "maximised"},
                  {SDL_WINDOWEVENT_FOCUS_GAINED, "focus gained"}, {SDL_WINDOWEVENT_FOCUS_LOST, "focus lost"}};
    for (const auto& c : losing) {
        // Read before the push: a present that came before the reading would be counted in seen,
        // and the wait would miss it.
        unsigned seen = platform::sdlPresentCount();
        push(c.event);
        EXPECT_TRUE(presentedAfter(seen)) << c.name;
    }

    // A move, then an expose: only the expose presents.
    unsigned seen = platform::sdlPresentCount();
    push(SDL_WINDOWEVENT_MOVED);
    push(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(presentedAfter(seen));
    // Leaves time for a second present to appear. Had the move caused one as well, the count would
    // be seen + 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(platform::sdlPresentCount(), seen + 1);
    platform::stopSdlHost();
}

// The program's thread busy for a while (here: this thread, not pumping) does not hold the
// window up: a picture drawn meanwhile is presented at once, and the title is followed.
TEST(SdlHost, KeepsPresentingWhileTheProgramsThreadIsBusy) {
    ASSERT_TRUE(startDummySdlHost());
    registerTestClass();
    HWND w = CreateWindowExW(0, testClass, u"Orvix v3.52", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    platform::pumpPending();
    ASSERT_TRUE(presentedAfter(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the title asked for meanwhile

    // Read after the pause, so that presents still due from creating the window are not taken for
    // the one the painting causes.
    unsigned seen = platform::sdlPresentCount();
    // Drawn straight onto the screen, so no WM_PAINT has to be handled for the picture to change.
    paintScreen(RECT{0, 0, 240, 20}, RGB(200, 0, 0));
    EXPECT_TRUE(presentedAfter(seen));  // this thread has not looked at its messages since

    platform::stopSdlHost();
    DestroyWindow(w);
    platform::pumpPending();
}

}  // namespace
}  // namespace windowing_test
