#pragma once
// Where numbered resources live: bitmap N is the PNG file "bitmapN.png" and icon N is
// "iconN.png" in the resource folder (by default the repository's resources/ folder).

#include <string>

namespace platform {

void setResourceFolder(const std::string& folder);
std::string resourceFolder();

// The file of resource `number` of `kind` ("bitmap" or "icon").
std::string resourceFile(const char* kind, unsigned number);

}  // namespace platform
