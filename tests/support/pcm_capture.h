#pragma once
// Collecting a stream's decoded PCM in memory, and reading whole files, for decoder tests.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvix::testing {

// A PcmSink that appends to the std::vector<int16_t> given as context.
inline bool collectPcm(void* context, const int16_t* samples, uint32_t count) {
    auto* pcm = static_cast<std::vector<int16_t>*>(context);
    pcm->insert(pcm->end(), samples, samples + count);
    return true;
}

inline std::vector<char> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace orvix::testing
