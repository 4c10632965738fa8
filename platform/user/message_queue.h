#pragma once
// Message queues: one per thread, made when the thread first needs one.

#include "platform/user/types.h"

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Waits for the next message of the calling thread (for `window` and its children when given,
// within first..last unless both are 0), running sent messages meanwhile. Returns 0 for
// WM_QUIT, -1 for a bad window handle, else nonzero.
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last);

// The same without waiting: FALSE when nothing is there. PM_REMOVE takes the message out.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags);

// Turns a key-down that types a character into a WM_CHAR placed first in the queue.
BOOL TranslateMessage(const MSG* message);

// Runs the window procedure (or the timer procedure) of a message; returns its result.
LRESULT DispatchMessageW(const MSG* message);

// Queues a message for the window's thread; with no window, for the calling thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message without a window for another thread (one that has a queue).
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the window procedure on the window's thread and returns its result. From another thread
// the caller waits; while it waits it still runs messages sent to its own thread, so two threads
// sending to each other do not deadlock. 0 when the window is gone or its thread has ended.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the calling thread's GetMessageW return WM_QUIT (wParam = code) once its posted
// messages are done.
void PostQuitMessage(int code);
