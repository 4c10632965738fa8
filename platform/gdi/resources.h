#pragma once
// Where numbered resources live: resource N (icon or bitmap) is the PNG file "N.png" in the
// resource folder, by default the repository's resources/ folder.

#include <string>

namespace platform {

void setResourceFolder(const std::string& folder);
std::string resourceFolder();

// The file of resource `number`.
std::string resourceFile(unsigned number);

}  // namespace platform
