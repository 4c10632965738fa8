#pragma once
// Scripts drive the program as a user would, one command a line:
//   tap X Y      stylus down and up at screen pixel (X, Y)
//   down X Y     stylus down          up X Y    stylus up
//   hold X Y MS  stylus down, MS platform milliseconds, up (500 and more is the tap-and-hold)
//   key NAME     a key or button by name (see named_keys.h)
//   type TEXT    the rest of the line, character by character, into the focus window
//   wait MS      MS platform milliseconds
//   shot FILE    the screen as a PNG (relative names are taken from the working folder)
//   quit         closes the main window (WM_CLOSE) and ends the script
// Blank lines and lines starting with "#" are skipped. After each command the runner waits until
// the program has handled it (every thread with windows idle, at most ten seconds). Once the
// program has ended (its window closed some other way) the script stops, a wait included.

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

struct ScriptCommand {
    enum class Kind { Tap, Down, Up, Hold, Key, Type, Wait, Shot, Quit };
    Kind kind = Kind::Wait;
    int x = 0;
    int y = 0;
    DWORD milliseconds = 0;
    std::string text;  // key name, typed text (UTF-8) or file name
    int line = 0;
};

// Parses a whole script; false with "line N: what is wrong" for the first bad line.
bool parseScript(std::string_view script, std::vector<ScriptCommand>& commands, std::string& error);

// Runs the commands; false with a message when a key is unknown or a shot cannot be written (the
// script stops there). `quitted` tells whether a "quit" ran.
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
