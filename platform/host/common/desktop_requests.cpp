/*
 * Passes data between threads behind one mutex: dropped paths and requests queue in arrival order
 * until a take call empties them, while the title is a single value that each set replaces and
 * reading leaves in place.
 */
#include "platform/host/common/desktop_requests.h"

#include <mutex>

namespace platform {
namespace {

struct Requests {
    std::mutex lock;
    std::vector<std::string> dropped;
    std::vector<DesktopRequest> requests;
    std::u16string title;
};

Requests& requests() {
    static Requests r;
    return r;
}

// The swap leaves the queue empty and the lock briefly held, so no entry is handed out twice.
template <typename T>
std::vector<T> takeAll(std::vector<T>& from) {
    std::lock_guard guard(requests().lock);
    std::vector<T> taken;
    taken.swap(from);
    return taken;
}

}  // namespace

void dropHostPath(std::string hostPath) {
    std::lock_guard guard(requests().lock);
    requests().dropped.push_back(std::move(hostPath));
}

std::vector<std::string> takeDroppedPaths() { return takeAll(requests().dropped); }

void requestDesktop(DesktopRequest request) {
    std::lock_guard guard(requests().lock);
    requests().requests.push_back(request);
}

std::vector<DesktopRequest> takeDesktopRequests() { return takeAll(requests().requests); }

void setTrackTitle(std::u16string title) {
    std::lock_guard guard(requests().lock);
    requests().title = std::move(title);
}

std::u16string trackTitle() {
    std::lock_guard guard(requests().lock);
    return requests().title;
}

}  // namespace platform
