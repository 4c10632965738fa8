// libFuzzer target: any bytes as a file, through the engine's reader and the whole decode path.
// A finding is any sanitizer report, crash, leak or hang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tools/orvix-decode/stream_decode.h"

namespace {

// Touches every sample so that uninitialised or out-of-range output cannot go unnoticed.
bool consume(void* context, const int16_t* samples, uint32_t count) {
    auto* sum = static_cast<uint32_t*>(context);
    for (uint32_t i = 0; i < count; ++i) *sum += static_cast<uint16_t>(samples[i]);
    return true;
}

std::string inputPath() {
    std::error_code ignored;
    std::filesystem::path dir = std::filesystem::exists("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (dir / ("orvix-fuzz-" + std::to_string(::getpid()) + ".mp3")).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = inputPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    uint32_t sum = 0;
    StreamReport report{};
    decodeStream(path, consume, &sum, &report);
    std::remove(path.c_str());
    return 0;
}
