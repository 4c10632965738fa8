/*
 * Passes full-screen requests to the shell function if one was found.
 */
#include "ui/screen/window_places.h"

#include "ui/panel/ui_state.h"

void shellFullScreen(HWND window, DWORD flags) {
    if (ui.shFullScreen) ui.shFullScreen(window, flags);
}
