#pragma once
// Desktop paths on this machine: 8-bit text in which "\\" and "/" both separate components.

#include <string>

namespace platform::desktop {

// The host path for a desktop path: every "\\" becomes "/".
std::string hostPath(const char* path);

}  // namespace platform::desktop
