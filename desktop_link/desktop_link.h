#pragma once
// The player's link to the Linux desktop: the MPRIS 2 media player on the session bus, the track
// in the window's title, files dropped on the window, the mute key. It runs on the user-interface
// thread, from a thread timer that the message loop dispatches, and starts doing anything only
// once the panel window exists (a second start that hands over never offers itself on the bus).

// Starts the timer on the calling (user-interface) thread, before the message loop runs.
void startDesktopLink();

// Leaves the bus; after the message loop has ended.
void stopDesktopLink();

// One look at what the desktop asked and what changed; the timer calls it.
void desktopTick();
