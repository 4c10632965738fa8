#include "platform/host/close_on_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"

namespace platform {
namespace {

constexpr int closeSignals[] = {SIGTERM, SIGINT};
constexpr int watchSliceMs = 20;  // how often a kept request looks for the main window again
constexpr char closeByte = 'c', stopByte = 's';

int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(closeSignals)];
// A process that ends without the orderly stop (the display server went away and the display
// library called exit) must not abort on a watcher still running: it is let go instead.
struct Watcher {
    std::thread thread;
    ~Watcher() {
        if (thread.joinable()) thread.detach();
    }
};
Watcher watcher;
bool running = false;

void onSignal(int) {
    int saved = errno;
    char byte = closeByte;
    ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

// Posts WM_CLOSE for every signal; one that finds no main window yet waits for it.
void watch() {
    bool pending = false;
    for (;;) {
        pollfd in{pipeEnds[0], POLLIN, 0};
        int ready = ::poll(&in, 1, pending ? watchSliceMs : -1);
        if (ready > 0) {
            char byte = 0;
            ssize_t got = ::read(pipeEnds[0], &byte, 1);
            if (got == 1 && byte == stopByte) return;
            if (got == 1 && byte == closeByte) pending = true;
        }
        if (!pending) continue;
        if (HWND main = mainWindow()) {
            PostMessageW(main, WM_CLOSE, 0, 0);
            pending = false;
        }
    }
}

void closePipe() {
    for (int& end : pipeEnds) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

}  // namespace

bool startCloseOnSignal() {
    if (running) return true;
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    // A flood of signals must never block the handler: the write end does not wait.
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    watcher.thread = std::thread(watch);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(closeSignals); ++i) sigaction(closeSignals[i], &action, &previous[i]);
    running = true;
    return true;
}

void stopCloseOnSignal() {
    if (!running) return;
    for (size_t i = 0; i < std::size(closeSignals); ++i) sigaction(closeSignals[i], &previous[i], nullptr);
    const char byte = stopByte;
    while (::write(pipeEnds[1], &byte, 1) != 1 && (errno == EAGAIN || errno == EINTR)) {
        std::this_thread::yield();  // a full pipe: the watcher is draining it
    }
    watcher.thread.join();
    closePipe();
    running = false;
}

}  // namespace platform
