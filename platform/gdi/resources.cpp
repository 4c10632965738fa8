#include "platform/gdi/resources.h"

#include <mutex>

namespace platform {
namespace {

std::mutex folderLock;
std::string& folder() {
    static std::string f = ORVIX_RESOURCE_DIR;
    return f;
}

}  // namespace

void setResourceFolder(const std::string& f) {
    std::lock_guard guard(folderLock);
    folder() = f;
}

std::string resourceFolder() {
    std::lock_guard guard(folderLock);
    return folder();
}

std::string resourceFile(unsigned number) {
    return resourceFolder() + "/" + std::to_string(number) + ".png";
}

}  // namespace platform
