#include "platform/user/other_processes.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gdi/escape.h"
#include "platform/kernel/named_mutex.h"
#include "platform/kernel/wide_text.h"
#include "platform/user/focus.h"
#include "platform/user/window_manager.h"

namespace {

using namespace platform;

// A process that does not answer within this (real) time is taken as not answering.
constexpr int answerTimeoutMs = 1000;
constexpr size_t longestRequest = 4096;

struct Elsewhere {
    std::string socketPath;
    uintptr_t handle = 0;  // the window's handle in its own process
};

struct OtherProcesses {
    std::mutex lock;
    std::set<std::string> answering;  // lock files we answer beside
    std::unordered_map<HWND, Elsewhere> standIns;
    void (*raise)() = nullptr;
};

OtherProcesses& others() {
    static OtherProcesses* o = new OtherProcesses;  // the answering threads outlive main()
    return *o;
}

std::string socketBeside(const std::string& lockPath) {
    std::string stem = lockPath.size() > 5 ? lockPath.substr(0, lockPath.size() - 5) : lockPath;
    return stem + ".sock";
}

bool socketAddress(const std::string& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    path.copy(address->sun_path, path.size());
    return true;
}

void limitWaits(int fd) {
    timeval limit{answerTimeoutMs / 1000, (answerTimeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool sendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            if (sent < 0 && errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// One line without its "\n"; false on a time-out, a closed connection or an overlong line.
bool readLine(int fd, std::string* line) {
    line->clear();
    char c = 0;
    while (line->size() < longestRequest) {
        ssize_t got = ::recv(fd, &c, 1, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (c == '\n') return true;
        line->push_back(c);
    }
    return false;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

bool number(std::string_view text, uintptr_t* value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

// A name as a request carries it: "1" and the UTF-8 text, or "0" for none. Names with tabs or
// line breaks cannot be carried.
bool addName(std::string* request, LPCWSTR name) {
    if (!name) {
        *request += "\t0\t";
        return true;
    }
    std::string text = toUtf8(name);
    if (text.find_first_of("\t\n") != std::string::npos) return false;
    *request += "\t1\t" + text;
    return true;
}

// Our own top-level window by handle value, when it may be brought to the front.
HWND ourTopLevel(uintptr_t value) {
    auto hwnd = reinterpret_cast<HWND>(value);
    wm::Lock held = wm::lock();
    wm::Window* w = wm::find(hwnd);
    return w && !w->parent && !w->system && !w->destroying ? hwnd : nullptr;
}

// Requests: "find\t<0|1>\t<class>\t<0|1>\t<title>" answered with the window's handle (0 for
// none), and "front\t<handle>" answered with 1 (the window comes to the front after the answer,
// so that the asker is not kept waiting on our message loop) or 0.
void answer(int client) {
    limitWaits(client);
    std::string line;
    if (!readLine(client, &line)) return;
    std::vector<std::string_view> f = fields(line);
    if (f.size() == 5 && f[0] == "find") {
        std::u16string className = toUtf16(f[2]), title = toUtf16(f[4]);
        HWND found = wm::findWindowHere(f[1] == "1" ? className.c_str() : nullptr, f[3] == "1" ? title.c_str() : nullptr);
        sendAll(client, std::to_string(reinterpret_cast<uintptr_t>(found)) + "\n");
        return;
    }
    uintptr_t value = 0;
    HWND window = f.size() == 2 && f[0] == "front" && number(f[1], &value) ? ourTopLevel(value) : nullptr;
    sendAll(client, window ? "1\n" : "0\n");
    if (!window) return;
    ::shutdown(client, SHUT_RDWR);
    // The display is the device's, shared by its programs, and this process shows it: the
    // asker lights it as it brings our window up (the program reads the power state back).
    setDisplayPowered(true);
    bringToFront(window);
}

void answerForever(int listener) {
    for (;;) {
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        answer(client);
        ::close(client);
    }
}

// Starts answering on the socket beside one lock file. We hold the lock, so a socket file left
// there is a dead holder's and may be replaced.
bool startAnswering(const std::string& lockPath) {
    sockaddr_un address{};
    std::string path = socketBeside(lockPath);
    if (!socketAddress(path, &address)) return false;
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    ::unlink(path.c_str());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0) {
        ::close(listener);
        return false;
    }
    try {
        std::thread(answerForever, listener).detach();
    } catch (const std::system_error&) {
        ::close(listener);
        return false;
    }
    return true;
}

// Sends one request to the process behind a socket and returns its answer line.
bool ask(const std::string& socketPath, const std::string& request, std::string* reply) {
    sockaddr_un address{};
    if (!socketAddress(socketPath, &address)) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    limitWaits(fd);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              sendAll(fd, request + "\n") && readLine(fd, reply);
    ::close(fd);
    return ok;
}

// The sockets of other answering processes in the runtime folder.
std::vector<std::string> otherSockets() {
    std::string folder = runtimeFolder();
    std::vector<std::string> sockets;
    if (folder.empty()) return sockets;
    std::set<std::string> ours;
    for (const std::string& lockPath : heldMutexLocks()) ours.insert(socketBeside(lockPath));
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) {
                std::string path = folder + "/" + name;
                if (!ours.count(path)) sockets.push_back(path);
            }
        }
        ::closedir(dir);
    }
    return sockets;
}

HWND newStandIn(const Elsewhere& where) {
    HWND standIn = nullptr;
    {
        wm::Lock held = wm::lock();
        standIn = reinterpret_cast<HWND>(wm::state().nextHandle);  // never the handle of a window of ours
        wm::state().nextHandle += 4;
    }
    std::lock_guard guard(others().lock);
    others().standIns[standIn] = where;
    return standIn;
}

}  // namespace

namespace platform::wm {

void answerOtherProcesses() {
    for (const std::string& lockPath : heldMutexLocks()) {
        {
            std::lock_guard guard(others().lock);
            if (!others().answering.insert(lockPath).second) continue;
        }
        if (!startAnswering(lockPath)) {
            std::lock_guard guard(others().lock);
            others().answering.erase(lockPath);
        }
    }
}

HWND findWindowElsewhere(LPCWSTR className, LPCWSTR title) {
    std::string request = "find";
    if (!addName(&request, className) || !addName(&request, title)) return nullptr;
    for (const std::string& socketPath : otherSockets()) {
        std::string reply;
        uintptr_t handle = 0;
        if (ask(socketPath, request, &reply) && number(reply, &handle) && handle != 0) {
            return newStandIn({socketPath, handle});
        }
    }
    return nullptr;
}

bool foregroundElsewhere(HWND window, bool* delivered) {
    Elsewhere where;
    {
        std::lock_guard guard(others().lock);
        auto it = others().standIns.find(window);
        if (it == others().standIns.end()) return false;
        where = it->second;
    }
    std::string reply;
    *delivered = ask(where.socketPath, "front\t" + std::to_string(where.handle), &reply) && reply == "1";
    return true;
}

}  // namespace platform::wm

namespace platform {

void bringToFront(HWND window) {
    SetForegroundWindow(window);
    void (*raise)() = nullptr;
    {
        std::lock_guard guard(others().lock);
        raise = others().raise;
    }
    if (raise) raise();
}

void setRaiseHandler(void (*raise)()) {
    std::lock_guard guard(others().lock);
    others().raise = raise;
}

}  // namespace platform
