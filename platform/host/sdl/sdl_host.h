#pragma once
// The SDL host: a desktop window showing the screen scaled up, with the mouse as the stylus and
// the keyboard as the hand-held's keys:
//   left button = stylus; right button = tap-and-hold at once
//   arrows = direction pad; Return = action key (VK_F23); F1..F4 = application buttons;
//   F5 = display key; + and - = volume keys (typed into an edit box that has the focus);
//   Backspace, Escape and typed text go to the focus window.
// The title follows the main window's text; closing the desktop window sends WM_CLOSE to the
// main window. Beeps (MessageBeep) are sounded through the program's one audio device
// (sdl_sound.h) when the machine has sound. The window runs on a thread of its own. It shows
// the picture again whenever it changed, and after every window event that can leave the
// desktop showing something else in the window: shown, exposed, restored, maximised, resized,
// focus gained or lost.

#include <string>

namespace platform {

// Opens the window `scale` times 240 x 320; false with SDL's reason when it cannot.
bool startSdlHost(unsigned scale, std::string& error);
void stopSdlHost();

// How many times the window has been presented since it opened (0 without one); lets a test
// that feeds the window events see what they did.
unsigned sdlPresentCount();

}  // namespace platform
