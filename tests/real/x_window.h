#pragma once
// The player's SDL window on the test display, driven as a person would: pointer and keys
// through xdotool (the X test extension), the close request through the window manager, and
// the window's pixels read back with xwd.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvix::testing {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
    bool operator==(const Picture&) const = default;
};

// `picture` with every pixel made a `scale` x `scale` block.
Picture scaledUp(const Picture& picture, int scale);

// A PNG as the player's `shot` writes it; empty when it cannot be read.
Picture pngPicture(const std::string& path);

class XWindow {
public:
    // Waits for the top-level window of process `pid`; ok() is false when none came.
    explicit XWindow(int pid);
    bool ok() const { return id_ != 0; }

    Picture picture() const;
    // Polls the window's picture until `wanted` holds for it; false after a minute (a hang).
    bool waitForPicture(const std::function<bool(const Picture&)>& wanted) const;
    // Polls the window's title until it is `wanted`; false after a minute.
    bool waitForTitle(const std::string& wanted) const;

    void press(int x, int y) const;    // the left button down at window pixel (x, y)
    void release(int x, int y) const;  // ... and up
    void click(int x, int y) const;
    // An X key name, sent once the window is in front and has the keyboard focus.
    void key(const std::string& name) const;
    void close() const;  // asks the window manager to close the window, as its close button does

private:
    std::string title() const;

    unsigned long id_ = 0;
};

}  // namespace orvix::testing
