#pragma once
// Scripts drive the program as a user would, one command a line:
//   tap X Y      stylus down and up at screen pixel (X, Y)
//   down X Y     stylus down          up X Y    stylus up
//   hold X Y MS  stylus down, MS platform milliseconds, up (500 and more is the tap-and-hold)
//   key NAME     a key or button by name (see named_keys.h)
//   type TEXT    the rest of the line, character by character, into the focus window
//   wait MS      MS platform milliseconds
//   waitfor STATE [N]  until the program is in that state (see ScriptState): "idle" (every
//                thread with windows idle, and the program's own idle check) and the states the
//                program adds, such as "playing", "stopped" or "frame N". It waits in real
//                time, at most stateTimeoutMs; when the state does not come, the script
//                fails there with "line N: waitfor STATE: not reached in 60 s".
//   shot FILE    the screen as a PNG (relative names are taken from the working folder)
//   quit         closes the main window (WM_CLOSE) and ends the script
// Blank lines and lines starting with "#" are skipped. After each command the runner waits until
// the program has handled it (every thread with windows idle, at most ten seconds). Once the
// program has ended (its window closed some other way) the script stops, a wait included.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

struct ScriptCommand {
    enum class Kind { Tap, Down, Up, Hold, Key, Type, Wait, WaitFor, Shot, Quit };
    Kind kind = Kind::Wait;
    int x = 0;
    int y = 0;
    DWORD milliseconds = 0;
    uint32_t number = 0;  // a waited-for state's number (frame N)
    std::string text;     // key name, typed text (UTF-8), file name or state name
    int line = 0;
};

// A state of the program that "waitfor NAME" (or "waitfor NAME N" when `numbered`) waits for:
// `holds` says whether it holds now, and is called on the script's thread.
struct ScriptState {
    const char* name;
    bool numbered;
    bool (*holds)(uint32_t number);
};

// How long (real time) a waitfor waits before the script fails: long enough that only a hang
// reaches it, however busy the machine. Tests of the failure itself may shorten it.
inline constexpr DWORD stateTimeoutMs = 60000;
void setStateTimeout(DWORD realMilliseconds);

// The program's own states, set before the script is parsed. One named "idle" is the program's
// part of the runner's "idle": both must hold.
void setScriptStates(std::vector<ScriptState> states);

// Parses a whole script; false with "line N: what is wrong" for the first bad line.
bool parseScript(std::string_view script, std::vector<ScriptCommand>& commands, std::string& error);

// Runs the commands; false with a message when a key is unknown, a shot cannot be written or a
// waited-for state does not come (the script stops there). `quitted` tells whether a "quit" ran.
bool runScript(const std::vector<ScriptCommand>& commands, std::string& error, bool* quitted = nullptr);

// Reads the file and runs it on a thread of its own. With `quitAtEnd` a script that ends (or
// fails) without "quit" closes the main window anyway, so that a headless run always ends.
// False when the file cannot be read or does not parse (nothing is run then).
bool startScript(const std::string& path, bool quitAtEnd, std::string& error);

// The program has ended: waits for the started script, which runs nothing when the program
// never made a main window. True when it ran to its end without error (or never ran).
bool finishScript(std::string& error);

// Waits until every thread with windows is idle; false after `realMilliseconds`, or at once when
// the program has ended meanwhile.
bool waitUntilIdle(DWORD realMilliseconds);

}  // namespace platform
