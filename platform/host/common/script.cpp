/*
 * Runs a text script against the program as if a user were at the device. The whole text is parsed
 * into commands first, so a mistake in any line is reported before the first input is sent. A
 * thread of its own then waits for the main window, carries out the commands in order and lets the
 * program settle after each. The thread and its result live in one Runner, created by startScript
 * and collected by finishScript, which has to be called before another script is started.
 */
#include "platform/host/common/script.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/gdi/png_io.h"
#include "platform/host/common/named_keys.h"
#include "platform/host/common/picture.h"
#include "platform/kernel/time.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/dispatch.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"

namespace platform {
namespace {

// Bounds each wait for the program to settle. The callers ignore the result, so a program that
// stays busy slows the script down but does not fail it.
constexpr DWORD settleLimit = 10000;
constexpr const char* idleState = "idle";
std::atomic<DWORD> stateTimeout{stateTimeoutMs};

std::vector<ScriptState>& programStates() {
    static std::vector<ScriptState> states;
    return states;
}

// The result points into the vector and lasts only until setScriptStates replaces it, so the
// states must be set before a script is parsed and left alone while it runs. "idle" may give null,
// as it works without an entry.
const ScriptState* findState(const std::string& name) {
    for (const ScriptState& s : programStates()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

std::string stateNames() {
    std::string names = idleState;
    for (const ScriptState& s : programStates()) {
        // "idle" already heads the list, so a program state of that name is not listed twice.
        if (s.name != std::string_view(idleState)) names += std::string(", ") + s.name + (s.numbered ? " N" : "");
    }
    return names;
}

// Reads one word as a whole number within lo..hi. Trailing characters are refused: for "12x" stol
// uses 2 of 3 characters. Words that are no number or overflow a long throw and end as false too.
// After a range failure `out` has already been changed.
bool number(std::istringstream& in, long lo, long hi, long& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        size_t used = 0;
        out = std::stol(word, &used);
        return used == word.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    // Only the one blank that separates the word from its text goes; further blanks belong to the
    // text, so "type" followed by two blanks and "a" types a blank and an "a".
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    return rest;
}

bool nothingMore(std::istringstream& in, const std::string& word, std::string& problem) {
    std::string extra;
    if (!(in >> extra)) return true;
    problem = "unexpected \"" + extra + "\" after " + word;
    return false;
}

// "waitfor NAME" or "waitfor NAME N" for a numbered state.
bool parseWaitFor(std::istringstream& in, ScriptCommand& c, std::string& problem) {
    c.kind = ScriptCommand::Kind::WaitFor;
    if (!(in >> c.text)) {
        problem = "waitfor needs a state (" + stateNames() + ")";
        return false;
    }
    const ScriptState* state = findState(c.text);
    if (!state && c.text != idleState) {
        problem = "unknown state \"" + c.text + "\" (the states: " + stateNames() + ")";
        return false;
    }
    long n = 0;
    if (state && state->numbered) {
        if (!number(in, 0, INT32_MAX, n)) {
            problem = "waitfor " + c.text + " needs a number";
            return false;
        }
        c.number = static_cast<uint32_t>(n);
    }
    return nothingMore(in, "waitfor " + c.text, problem);
}

// The table says which arguments a command takes, and they are read in the fixed order point,
// time, text: "hold 10 20 500" gives x = 10, y = 20 and 500 ms. "waitfor" is handled apart because
// its arguments depend on the state named.
bool parseLine(const std::string& line, ScriptCommand& c, std::string& problem) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "waitfor") return parseWaitFor(in, c, problem);
    using K = ScriptCommand::Kind;
    struct Shape {
        const char* name;
        K kind;
        bool point, time, text;
    } shapes[] = {{"tap", K::Tap, true, false, false},   {"down", K::Down, true, false, false},
                  {"up", K::Up, true, false, false},     {"hold", K::Hold, true, true, false},
                  {"key", K::Key, false, false, true},   {"type", K::Type, false, false, true},
                  {"wait", K::Wait, false, true, false}, {"shot", K::Shot, false, false, true},
                  {"quit", K::Quit, false, false, false}};
    for (const Shape& s : shapes) {
        if (word != s.name) continue;
        c.kind = s.kind;
        long x = 0, y = 0, ms = 0;
        if (s.point && (!number(in, 0, SCREEN_WIDTH - 1, x) || !number(in, 0, SCREEN_HEIGHT - 1, y))) {
            problem = word + " needs X (0..239) and Y (0..319)";
            return false;
        }
        // The upper limit is one hour.
        if (s.time && !number(in, 0, 3600000, ms)) {
            problem = word + " needs milliseconds";
            return false;
        }
        c.x = static_cast<int>(x);
        c.y = static_cast<int>(y);
        c.milliseconds = static_cast<DWORD>(ms);
        if (s.text) {
            // Text runs to the end of the line, so file names may contain blanks; trailing blanks
            // are kept as well.
            c.text = restOfLine(in);
            // An empty "type" is allowed and types nothing, whereas a key or a file needs a name.
            if (c.text.empty() && c.kind != K::Type) {
                problem = word + " needs a " + (c.kind == K::Key ? "key name" : "file name");
                return false;
            }
            return true;
        }
        return nothingMore(in, word, problem);
    }
    problem = "unknown command \"" + word + "\"";
    return false;
}

void closeMainWindow() {
    if (HWND main = mainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
}

// Waits (at most `realMilliseconds`) until the program has made its main window; false when
// it ended without one.
bool waitForMainWindow(DWORD realMilliseconds, const std::atomic<bool>& programDone) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMilliseconds);
    while (!mainWindow() && std::chrono::steady_clock::now() < end) {
        if (programDone) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A time-out ends here too, so the script then starts even without a main window.
    return true;
}

// `ok` and `error` are written by the script thread and read only after the join, so they need no
// lock. `programDone` is read while the other side may set it, hence the atomic.
struct Runner {
    std::thread thread;
    std::atomic<bool> programDone{false};  // the program ended: stop waiting for its window
    bool ok = true;
    std::string error;
};
// Set before the thread starts and cleared after it is joined, so the thread can use it without a
// lock. While it is null, programEnded() is false and the waits run on their time limits alone.
Runner* runner = nullptr;

bool programEnded() { return runner && runner->programDone; }

// A wait ends early when the program has ended meanwhile (a signal closed it, say).
void pauseFor(DWORD milliseconds) {
    // Sleeping in short slices lets the end of the program be noticed within about one slice: 25
    // ms is slept as 10, 10 and 5.
    constexpr DWORD slice = 10;
    while (milliseconds > 0 && !programEnded()) {
        DWORD step = std::min(milliseconds, slice);
        Sleep(step);
        milliseconds -= step;
    }
}

// For "idle" all threads must be idle, and a program state of the same name can add its own
// condition. Other states are judged by their `holds` alone, even while threads are busy.
bool stateHolds(const ScriptCommand& c) {
    const ScriptState* state = findState(c.text);
    if (c.text == idleState && !allThreadsIdle()) return false;
    return !state || state->holds(c.number);
}

// Waits until the command's state holds on two looks in a row (so that a message posted between
// them is seen); false after the state time-out. The end of the program ends the wait as well.
bool waitForState(const ScriptCommand& c) {
    DWORD limit = stateTimeout;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    int calm = 0;
    while (!programEnded()) {
        // One look at which the state does not hold starts the count again.
        calm = stateHolds(c) ? calm + 1 : 0;
        if (calm >= 2) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The end of the program is no failure of the wait; runScript checks for it next and stops
    // without an error.
    return true;
}

std::string waitForText(const ScriptCommand& c) {
    const ScriptState* state = findState(c.text);
    std::string text = "waitfor " + c.text;
    if (state && state->numbered) text.append(" ").append(std::to_string(c.number));
    return text;
}

// Whole seconds are shown as such: 5000 gives "5 s", 1500 gives "1500 ms".
std::string timeoutText() {
    DWORD limit = stateTimeout;
    return limit % 1000 == 0 ? std::to_string(limit / 1000) + " s" : std::to_string(limit) + " ms";
}

}  // namespace

void setScriptStates(std::vector<ScriptState> states) { programStates() = std::move(states); }

void setStateTimeout(DWORD realMilliseconds) { stateTimeout = realMilliseconds; }

// False means either that the time ran out or that the program ended.
bool waitUntilIdle(DWORD realMilliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMilliseconds);
    // Two idle looks in a row, so that a message posted between them is seen.
    int calm = 0;
    while (std::chrono::steady_clock::now() < end && !programEnded()) {
        calm = allThreadsIdle() ? calm + 1 : 0;
        if (calm >= 2) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool parseScript(std::string_view script, std::vector<ScriptCommand>& commands, std::string& error) {
    std::istringstream in{std::string(script)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments count as well, so error messages give the line as an editor
        // shows it.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // "#" starts a comment only as the first non-blank character; "type #1" types "#1".
        if (start == std::string::npos || line[start] == '#') continue;
        ScriptCommand c;
        c.line = number;
        std::string problem;
        if (!parseLine(line.substr(start), c, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        commands.push_back(c);
    }
    return true;
}

// Stops at the first command that fails and names its line in `error`. If the program ends
// meanwhile, the remaining commands are dropped and the result is still true.
bool runScript(const std::vector<ScriptCommand>& commands, std::string& error, bool* quitted) {
    using K = ScriptCommand::Kind;
    if (quitted) *quitted = false;
    for (const ScriptCommand& c : commands) {
        switch (c.kind) {
            case K::Tap:
                stylusDown(c.x, c.y);
                stylusUp(c.x, c.y);
                break;
            case K::Down: stylusDown(c.x, c.y); break;
            case K::Up: stylusUp(c.x, c.y); break;
            case K::Hold:
                stylusDown(c.x, c.y);
                // Unlike pauseFor, this sleeps its full time even if the program ends, and the
                // stylus is lifted in either case.
                Sleep(c.milliseconds);
                stylusUp(c.x, c.y);
                break;
            case K::Key:
                if (!pressNamedKey(c.text)) {
                    error = "line " + std::to_string(c.line) + ": unknown key \"" + c.text + "\"";
                    return false;
                }
                break;
            case K::Type:
                // The text is converted as a whole and sent in UTF-16 units, so a character that
                // needs a surrogate pair arrives as two calls.
                for (char16_t ch : toUtf16(c.text)) typeCharacter(ch);
                break;
            case K::Wait: pauseFor(c.milliseconds); break;
            case K::WaitFor:
                if (!waitForState(c)) {
                    error = "line " + std::to_string(c.line) + ": " + waitForText(c) + ": not reached in " + timeoutText();
                    return false;
                }
                break;
            case K::Shot: {
                // Messages still waiting could change the screen, so they are given time to be
                // handled before the picture is taken.
                waitUntilIdle(settleLimit);
                std::vector<uint32_t> picture = shownPicture();
                if (!savePng(c.text, picture.data(), SCREEN_WIDTH, SCREEN_HEIGHT)) {
                    error = "line " + std::to_string(c.line) + ": cannot write " + c.text;
                    return false;
                }
                break;
            }
            case K::Quit:
                closeMainWindow();
                // Tells the caller that WM_CLOSE was already requested, so that it does not post a
                // second one. Commands after "quit" are not run.
                if (quitted) *quitted = true;
                return true;
        }
        if (programEnded()) return true;
        waitUntilIdle(settleLimit);
    }
    return true;
}

// Reading and parsing happen on the calling thread, so their errors are returned at once; errors
// while running come out of finishScript.
bool startScript(const std::string& path, bool quitAtEnd, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<ScriptCommand> commands;
    if (!parseScript(text.str(), commands, error)) {
        error = path + ", " + error;
        return false;
    }
    runner = new Runner;
    // The captures are copies because this function returns, and its locals go, while the thread
    // is still running.
    runner->thread = std::thread([commands, quitAtEnd, path] {
        // The program has to be up before the first command means anything: a program that has
        // made no window yet counts as idle too. One that ends without a window runs no script.
        if (!waitForMainWindow(settleLimit, runner->programDone)) return;
        waitUntilIdle(settleLimit);
        std::string problem;
        bool quitted = false;
        runner->ok = runScript(commands, problem, &quitted);
        if (!runner->ok) runner->error = path + ", " + problem;
        // A script that failed closes the program too, so an unattended run does not stay open
        // after an error.
        if (quitAtEnd && !quitted) closeMainWindow();
    });
    return true;
}

// Meant for when the program has ended, as it cuts a running script short. Without a script it
// returns true and leaves `error` alone.
bool finishScript(std::string& error) {
    if (!runner) return true;
    // Has to come before the join: it makes the script's waits give up, where the join would
    // otherwise last until the script is through.
    runner->programDone = true;
    if (runner->thread.joinable()) runner->thread.join();
    bool ok = runner->ok;
    error = runner->error;
    delete runner;
    runner = nullptr;
    return ok;
}

}  // namespace platform
