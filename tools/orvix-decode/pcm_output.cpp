/*
 * Collects 16-bit samples into a WAV or raw file by one of two routes. An ordinary path is written
 * under a ".part" name, with room left for the WAV header, which is filled in at the end before
 * the rename. Standard output, a device or a pipe cannot be rewound, so WAV samples for them stay
 * in memory until the sizes are known, while raw samples go straight out. Callers open, write any
 * number of blocks, then finish, and discard when something fails; the failed flag in PcmOutput
 * carries an error from one step to the next.
 */
#include "tools/orvix-decode/pcm_output.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr uint32_t wavHeaderBytes = 44;

void putLe(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The first failure is final: later calls return false without touching the file, so diskFull
// keeps the reason taken from errno at that first short write.
bool writeBytes(PcmOutput& out, const void* data, size_t bytes) {
    if (out.failed) return false;
    if (std::fwrite(data, 1, bytes, out.file) != bytes) {
        out.failed = true;
        out.diskFull = errno == ENOSPC;
    }
    return !out.failed;
}

void wavHeader(uint8_t* h, uint64_t dataBytes, uint32_t channels, uint32_t rate) {
    // The WAV size fields have 32 bits. Longer data is capped at 4294967295 - 44 = 4294967251
    // bytes, so that the RIFF size below, data + 36, cannot wrap round.
    uint32_t data = dataBytes > 0xFFFFFFFFull - wavHeaderBytes ? 0xFFFFFFFFu - wavHeaderBytes : static_cast<uint32_t>(dataBytes);
    std::memcpy(h, "RIFF", 4);
    putLe(h + 4, data + wavHeaderBytes - 8, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe(h + 16, 16, 4);
    putLe(h + 20, 1, 2);  // PCM
    putLe(h + 22, channels, 2);
    putLe(h + 24, rate, 4);
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400, with 4 bytes per sample
    // frame in the next field.
    putLe(h + 28, rate * channels * 2, 4);
    putLe(h + 32, channels * 2, 2);
    putLe(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    putLe(h + 40, data, 4);
}

// Little-endian samples, whatever the host's order.
bool writeSamples(PcmOutput& out, const int16_t* samples, uint32_t count) {
    if constexpr (std::endian::native == std::endian::little) return writeBytes(out, samples, 2 * size_t{count});
    uint8_t bytes[4096];
    while (count > 0) {
        // The buffer takes 2048 samples, so 5000 samples go out as 2048, 2048 and 904.
        uint32_t n = count < sizeof bytes / 2 ? count : static_cast<uint32_t>(sizeof bytes / 2);
        for (uint32_t i = 0; i < n; ++i) putLe(bytes + 2 * i, static_cast<uint16_t>(samples[i]), 2);
        if (!writeBytes(out, bytes, 2 * n)) return false;
        samples += n, count -= n;
    }
    return true;
}

}  // namespace

bool openPcmOutput(PcmOutput& out, const std::string& path, bool wav) {
    out = PcmOutput{};
    out.path = path;
    out.wav = wav;
    if (path == "-") {
        out.file = stdout;
        out.streamed = true;
        return true;
    }
    // A device or pipe (/dev/null, a fifo) is written in place: there is nothing to rename.
    std::error_code ignored;
    // A path that does not exist yet is none of these kinds and goes on to the temporary file.
    auto status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status) ||
        std::filesystem::is_block_file(status)) {
        out.file = std::fopen(path.c_str(), "wb");
        out.streamed = true;
        out.failed = out.file == nullptr;
        return !out.failed;
    }
    // The temporary lies in the same directory as the final name, so the rename does not have to
    // cross file systems.
    out.temporary = path + ".part";
    out.file = std::fopen(out.temporary.c_str(), "wb");
    if (!out.file) {
        out.failed = true;
        return false;
    }
    if (wav) {
        // These 44 zero bytes keep the samples clear of the header that finishPcmOutput writes
        // over them.
        uint8_t placeholder[wavHeaderBytes] = {};
        writeBytes(out, placeholder, sizeof placeholder);
    }
    return !out.failed;
}

bool writePcm(PcmOutput& out, const int16_t* samples, uint32_t count) {
    out.dataBytes += 2ull * count;
    if (out.streamed && out.wav) {
        out.held.insert(out.held.end(), samples, samples + count);
        return true;
    }
    return writeSamples(out, samples, count);
}

bool finishPcmOutput(PcmOutput& out, uint32_t channels, uint32_t sampleRate) {
    uint8_t header[wavHeaderBytes];
    wavHeader(header, out.dataBytes, channels, sampleRate);
    if (out.streamed) {
        if (out.wav && writeBytes(out, header, sizeof header)) writeSamples(out, out.held.data(), static_cast<uint32_t>(out.held.size()));
        if (std::fflush(out.file) != 0) out.failed = true;
        if (out.file != stdout && std::fclose(out.file) != 0) out.failed = true;
        out.file = nullptr;
        return !out.failed;
    }
    if (out.wav && !out.failed) {
        if (std::fseek(out.file, 0, SEEK_SET) != 0) out.failed = true;
        else writeBytes(out, header, sizeof header);
    }
    // Buffered data may fail to reach the disk only at the flush or the close, so both are checked
    // before the rename. An earlier failure keeps its own diskFull value.
    if (std::fflush(out.file) != 0 && !out.failed) {
        out.failed = true;
        out.diskFull = errno == ENOSPC;
    }
    if (std::fclose(out.file) != 0 && !out.failed) {
        out.failed = true;
        out.diskFull = errno == ENOSPC;
    }
    out.file = nullptr;
    if (out.failed || std::rename(out.temporary.c_str(), out.path.c_str()) != 0) {
        out.failed = true;
        std::remove(out.temporary.c_str());
        return false;
    }
    return true;
}

void discardPcmOutput(PcmOutput& out) {
    // finishPcmOutput leaves file null, so calling this after a failed finish does nothing more.
    if (out.file && out.file != stdout) {
        std::fclose(out.file);
        if (!out.temporary.empty()) std::remove(out.temporary.c_str());
    }
    out.file = nullptr;
}
