#pragma once
// The fuzz targets' scratch space: a folder of this process (in memory where the host has
// /dev/shm), made the device root, that the input is written into as a file for the readers
// that take a path. The folder is removed when the process exits.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Writes the bytes to the file `name` in the scratch folder (made the device root on the
// first call) and returns its host path; "" when it cannot be written.
std::string writeScratchFile(const char* name, const uint8_t* data, size_t size);

}  // namespace fuzz
