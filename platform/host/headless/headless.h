#pragma once
// The headless host: the same framebuffer and queues with no window. This is its test API.
//
// A test can run the program's windows on its own thread (make them, inject input, then pump
// with runFor / pumpPending) or on another thread (inject input, then settle() until that
// thread has handled it). Time is the platform clock; platform::setTimeScale makes it run faster.
// Message boxes are recorded and can be answered or dismissed through platform/user/message_box.h
// (shownMessageBoxes, setMessageBoxAnswer, dismissMessageBox, shownMessageBoxButton); the items
// of a menu that is up are found with shownMenuItemRect (platform/user/menu.h).

#include <string>

#include "platform/gdi/geometry.h"
#include "platform/types.h"

namespace platform::headless {

// Stylus input at screen pixels.
void tap(int x, int y);
void down(int x, int y);
void move(int x, int y);
void up(int x, int y);

// A key by name (see platform/host/common/named_keys.h); false for an unknown name.
bool key(const std::string& name);
// Characters into the focus window (UTF-8).
void type(const std::string& text);

// Runs the calling thread's messages for `milliseconds` of platform time.
void runFor(DWORD milliseconds);

// Waits (at most `realMilliseconds`) until every thread with windows is idle.
bool settle(DWORD realMilliseconds = 10000);

// The framebuffer as the program drew it, and the picture as the screen shows it (black while
// the display is off, with the wait cursor and gesture ring over it).
COLORREF pixel(int x, int y);
COLORREF shownPixel(int x, int y);

// Saves the shown picture as a PNG; false when it cannot be written.
bool savePng(const std::string& path);

}  // namespace platform::headless
