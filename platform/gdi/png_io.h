#pragma once
// Reading and writing PNG files. Used inside platform/ only.

#include <memory>
#include <string>

#include "platform/gdi/surface.h"

namespace platform {

// Loads a PNG as 0xAARRGGBB pixels; null with `error` set to the platform error number
// (2 when the file is missing, 13 when it is not a readable PNG).
std::shared_ptr<Surface> loadPng(const std::string& path, DWORD& error);

// Writes opaque 0x..RRGGBB pixels as an RGB PNG; false when the file cannot be written.
bool savePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace platform
