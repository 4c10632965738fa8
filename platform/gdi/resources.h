#pragma once
// Where numbered resources live: resource N (icon or bitmap) is the PNG file "N.png" in the
// resource folder. By default that is share/orvix/resources beside the program's bin/ folder when
// the program is installed, else the repository's resources/ folder (a build tree).

#include <string>

namespace platform {

void setResourceFolder(const std::string& folder);
std::string resourceFolder();

// The file of resource `number`.
std::string resourceFile(unsigned number);

}  // namespace platform
