#pragma once
// The player on the session bus as an MPRIS 2 media player ("org.mpris.MediaPlayer2.orvix"), so
// that the desktop's media controls and playerctl see and drive it. Everything runs on the
// user-interface thread: the bus is read and the changes are announced from mprisTick. The
// transport methods press the hand-held's buttons (play/pause, stop, next, previous), so the
// panel's rules hold for them as for a press. No seeking is offered.

#include "desktop_link/now_playing.h"

// Connects to the session bus and takes the name; false (and one line on stderr saying why)
// when there is no session bus. A second player on the bus takes "orvix.instancePID".
bool openMpris();

// Answers what the bus asked since the last call and announces what changed in `now`.
void mprisTick(const NowPlaying& now);

void closeMpris();
