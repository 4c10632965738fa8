#pragma once
// The stop request of the close button, the transport commands, the player thread, the list
// and the shutdown.

#include <cstdint>

// Playback off (`playing`, `paused`, a pending seek cleared) and the session told to end at
// its next frame (`abortDecode`). A paused device is reset at once and closed after the
// session; so is one whose buffers hold more seconds than the buffer setting now allows. The
// device volume is written again. `stopping` is set meanwhile. The play and pause buttons and
// the status bars are drawn at rest (handed to the user-interface thread when called from
// another). Returns 0.
uint32_t stopPlayback();
