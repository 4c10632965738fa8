/*
 * Runs command-line X tools against one window and turns their output into values a test can
 * compare. The constructor polls for the window's id, which the later calls pass to the tools.
 * Screen dumps and PNG files both end up as a Picture with the top byte of each pixel cleared, so
 * the two compare with ==. Whatever has to wait goes through one polling loop with a shared limit.
 */
#include "tests/real/x_window.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/gdi/png_io.h"
#include "tests/support/run_program.h"

namespace orvix::testing {
namespace {

constexpr auto waitLimit = std::chrono::seconds(60);

ProgramRun x(const char* program, const std::vector<std::string>& arguments) {
    return runProgram(std::string("/usr/bin/") + program, ".", {}, arguments);
}

// The cast to uint8_t comes first because char may be signed: a byte of 0x80 would otherwise widen
// to 0xFFFFFF80 and spoil the higher bytes. The caller makes sure four bytes exist at `at`.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// An XWD dump of a 24-bit true-colour window (header, colour map, then 32-bit pixels).
Picture fromXwd(const std::string& bytes) {
    Picture p;
    if (bytes.size() < 100) return p;
    // These are indexes of four-byte words, not byte offsets: bitsPerPixel, 11, is read at byte
    // 44. The highest, 19, ends at byte 79, within the 100 bytes checked above.
    enum { headerSize = 0, width = 4, height = 5, byteOrder = 7, bitsPerPixel = 11, bytesPerLine = 12,
           redMask = 14, colours = 19 };
    auto field = [&](int i) { return bigEndian(bytes, 4 * static_cast<size_t>(i)); };
    if (field(bitsPerPixel) != 32 || field(byteOrder) != 0 || field(redMask) != 0xFF0000) return p;
    // Each colour map entry takes 12 bytes, so a 100-byte header with 256 colours puts the pixels
    // at byte 3172.
    size_t start = field(headerSize) + 12 * static_cast<size_t>(field(colours));
    // A row may be padded beyond width * 4 bytes, so rows are stepped by this length.
    size_t line = field(bytesPerLine);
    int w = static_cast<int>(field(width)), h = static_cast<int>(field(height));
    if (bytes.size() < start + line * h) return p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int px = 0; px < w; ++px) {
            uint32_t v;
            std::memcpy(&v, bytes.data() + start + y * line + 4 * px, 4);
            p.pixels[static_cast<size_t>(y) * w + px] = v & 0xFFFFFF;
        }
    }
    return p;
}

// Polls `done` until it holds; false after the limit.
bool waitFor(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + waitLimit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

Picture scaledUp(const Picture& picture, int scale) {
    Picture big{picture.width * scale, picture.height * scale, {}};
    big.pixels.resize(static_cast<size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y) {
        for (int px = 0; px < big.width; ++px) {
            // Integer division picks the source pixel: at scale 2, columns 0 and 1 both read
            // source column 0.
            big.pixels[static_cast<size_t>(y) * big.width + px] =
                picture.pixels[static_cast<size_t>(y / scale) * picture.width + px / scale];
        }
    }
    return big;
}

Picture pngPicture(const std::string& path) {
    DWORD error = 0;
    auto surface = platform::loadPng(path, error);
    Picture p;
    if (!surface) return p;
    p.width = surface->width;
    p.height = surface->height;
    for (uint32_t pixel : surface->pixels) p.pixels.push_back(pixel & 0xFFFFFF);
    return p;
}

XWindow::XWindow(int pid) {
    waitFor([&] {
        ProgramRun found = x("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)});
        // With several ids printed one per line, stoul stops after the first. Until a search
        // succeeds, id_ stays 0 and the polling goes on.
        if (found.status == 0) id_ = std::stoul(found.output);
        return id_ != 0;
    });
}

Picture XWindow::picture() const {
    ProgramRun dump = x("xwd", {"-silent", "-id", std::to_string(id_)});
    // A failed dump gives an empty Picture, so a condition such as "differs from the first" must
    // also check that there are pixels.
    return dump.status == 0 ? fromXwd(dump.output) : Picture{};
}

bool XWindow::waitForPicture(const std::function<bool(const Picture&)>& wanted) const {
    return waitFor([&] { return wanted(picture()); });
}

std::string XWindow::title() const {
    ProgramRun name = x("xdotool", {"getwindowname", std::to_string(id_)});
    std::string text = name.status == 0 ? name.output : "";
    // The tool ends the name with a newline, which would defeat the comparison in waitForTitle().
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool XWindow::waitForTitle(const std::string& wanted) const {
    return waitFor([&] { return title() == wanted; });
}

void XWindow::press(int px, int py) const {
    x("xdotool", {"mousemove", "--window", std::to_string(id_), std::to_string(px), std::to_string(py), "mousedown", "1"});
}

void XWindow::release(int px, int py) const {
    x("xdotool", {"mousemove", "--window", std::to_string(id_), std::to_string(px), std::to_string(py), "mouseup", "1"});
}

void XWindow::click(int px, int py) const {
    press(px, py);
    release(px, py);
}

// The window manager may report the window active before the X server has moved the keyboard
// focus to it; a key sent in between goes elsewhere.
void XWindow::key(const std::string& name) const {
    const std::string id = std::to_string(id_);
    x("xdotool", {"windowactivate", "--sync", id});
    waitFor([&] {
        ProgramRun focus = x("xdotool", {"getwindowfocus", "-f"});
        return focus.status == 0 && std::stoul(focus.output) == id_;
    });
    // No window is named here, so the key goes to whichever one has the focus.
    x("xdotool", {"key", name});
}

void XWindow::close() const { x("wmctrl", {"-i", "-c", std::to_string(id_)}); }

}  // namespace orvix::testing
