/*
 * Writes PCM behind a fixed 44-byte WAV header and keeps the header's sizes in step with the data.
 * Samples go out at the descriptor's own offset, while header rewrites use pwrite at offset 0 and
 * leave that offset alone. dataBytes_ counts the samples fully written; the header sizes and the
 * cut after a failed write both come from it. Once failed_ is set, append ignores further audio.
 */
#include "platform/audio/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/audio/backend.h"

namespace platform::audio {
namespace {

constexpr size_t headerBytes = 44;
// At this limit, 4294967259, the RIFF size of 36 + data is exactly 0xFFFFFFFF.
constexpr uint64_t maxDataBytes = 0xFFFFFFFFu - 36;  // the RIFF size is a 32-bit word
constexpr uint32_t headerIntervalSeconds = 2;

// Little-endian whatever the host's byte order: 44100 (0xAC44) becomes 44 AC 00 00.
void putWord(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void putHalf(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// write may take only part of the data or be interrupted by a signal, so this repeats until
// nothing is left.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::unique_ptr<WavFile> WavFile::open(const std::string& path, const WAVEFORMATEX& format, bool append,
                                       std::string* error) {
    // O_APPEND must stay out: on Linux it makes pwrite add at the end of the file, so header
    // rewrites would land among the samples.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    uint64_t dataBytes = 0;
    struct stat info {};
    if (append && ::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > headerBytes) {
        dataBytes = static_cast<uint64_t>(info.st_size) - headerBytes;
        // With 4-byte frames a 1051-byte file holds 1007 data bytes; 1004 are kept, and the next
        // append overwrites the 3 left over from offset 1048.
        dataBytes -= dataBytes % format.nBlockAlign;  // never split a sample frame
    }
    if (::lseek(fd, static_cast<off_t>(headerBytes + dataBytes), SEEK_SET) < 0) {
        *error = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // The object owns fd from here, so the failure return below closes it through the destructor.
    std::unique_ptr<WavFile> file(new WavFile(fd, path, format, dataBytes));
    if (!file->writeHeader()) {
        *error = path + ": cannot write the header (" + std::strerror(errno) + ")";
        file->failed_ = true;  // nothing to report twice
        return nullptr;
    }
    return file;
}

WavFile::WavFile(int fd, std::string path, const WAVEFORMATEX& format, uint64_t dataBytes)
    : fd_(fd), path_(std::move(path)), format_(format), dataBytes_(dataBytes) {}

WavFile::~WavFile() {
    if (!writeHeader()) fail("cannot finish", errno);
    if (::close(fd_) != 0) fail("cannot finish", errno);
}

void WavFile::fail(const char* what, int hostError) {
    if (failed_) return;
    failed_ = true;
    std::fprintf(stderr, "orvix: %s %s (%s): the rest of the audio is not recorded\n", what, path_.c_str(),
                 std::strerror(hostError));
    countRecordingFailure();
}

bool WavFile::writeHeader() {
    uint32_t data = static_cast<uint32_t>(dataBytes_ > maxDataBytes ? maxDataBytes : dataBytes_);
    uint8_t h[headerBytes];
    std::memcpy(h, "RIFF", 4);
    putWord(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putWord(h + 16, 16);
    putHalf(h + 20, format_.wFormatTag);
    putHalf(h + 22, format_.nChannels);
    putWord(h + 24, format_.nSamplesPerSec);
    putWord(h + 28, format_.nAvgBytesPerSec);
    putHalf(h + 32, format_.nBlockAlign);
    putHalf(h + 34, format_.wBitsPerSample);
    std::memcpy(h + 36, "data", 4);
    putWord(h + 40, data);
    bytesSinceHeader_ = 0;
    ssize_t written = ::pwrite(fd_, h, headerBytes, 0);
    if (written == static_cast<ssize_t>(headerBytes)) return true;
    // A short write sets no errno, yet the callers report one.
    if (written >= 0) errno = ENOSPC;
    return false;
}

void WavFile::append(const uint8_t* data, size_t size) {
    if (failed_) return;
    if (!writeAll(fd_, data, size)) {
        int hostError = errno;
        // What part of this buffer did fit goes again, so that the header counts every byte.
        if (::ftruncate(fd_, static_cast<off_t>(headerBytes + dataBytes_)) != 0) hostError = errno;
        fail("cannot write", hostError);
        return;
    }
    // Counted only after the whole buffer is written, so the truncation above cuts back to the
    // last complete append.
    dataBytes_ += size;
    bytesSinceHeader_ += size;
    // For 44100 Hz stereo the header is rewritten after every 352800 bytes or more.
    if (bytesSinceHeader_ >= uint64_t{format_.nAvgBytesPerSec} * headerIntervalSeconds && !writeHeader()) {
        fail("cannot write", errno);
    }
}

}  // namespace platform::audio
