#pragma once
// What the player gives back when it ends.

// After the message loop (and after a failed start or a fault): deletes the panel's drawing
// objects, images and icon, destroys the popup menus, frees the play list, what a playback
// session left (read buffer, reservoir) and unloads the shell library when start-up loaded it. Each handle is cleared after release;
// failures are ignored.
void releaseResources();

// Registered at start-up to run when the process exits, however it ends: leaves the wave
// device closed (reset, buffers released at once, closed) after giving a session 500 ms.
void exitHandler();
