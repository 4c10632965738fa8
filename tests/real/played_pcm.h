#pragma once
// What a playback session with the default settings hands the device for a file: the
// decoder's PCM, then the fade-out tail.

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::testing {

std::vector<int16_t> playedPcm(const std::string& path);

}  // namespace orvix::testing
