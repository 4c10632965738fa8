#pragma once
// How the player thread reaches the layers above the engine: start-up fills the engine's
// table of upward calls (engine/player_hooks.h) with the play list's chooser and paths, the
// name column's caption, the transport row, the stop request, the battery time-out and the
// log's records, and makes the engine's notifications WM_PLAYERNOTIFY messages posted to the
// main window.

// Call it once before the player thread is created.
void connectPlayerThread();
