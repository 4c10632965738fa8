/*
 * Rewrites separators in a copy; `path` must not be null.
 */
#include "platform/desktop/host_path.h"

#include <algorithm>

namespace platform::desktop {

std::string hostPath(const char* path) {
    std::string host(path);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

}  // namespace platform::desktop
