#pragma once
// The panel window's procedure: a table of messages and their handlers, searched front to
// back, with the default window procedure behind it; and the table of commands.

#include <cstddef>

#include "platform/user/types.h"

using MessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct MessageEntry {
    UINT message;
    MessageHandler handler;
};

// The panel's messages in their stored order.
extern const MessageEntry panelMessages[];
extern const size_t panelMessageCount;

inline constexpr UINT closeCommand = 2;

// Runs the handler of the first entry for `message`; `fallback` runs (and answers) when no
// entry matches or the handler answers NOT_HANDLED.
LRESULT dispatchByTable(const MessageEntry* table, size_t count, WNDPROC fallback, HWND window, UINT message,
                        WPARAM wParam, LPARAM lParam);

// The window procedure of the class "Orvix".
LRESULT panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_CLOSE to the window; returns 0. The handler of command 2.
LRESULT sendClose(HWND window);
