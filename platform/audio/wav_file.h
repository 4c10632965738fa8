#pragma once
// A WAV file that receives a device's PCM exactly as handed over. The header is written at
// once and rewritten every few seconds of audio and at the end, so that the file stays a
// valid WAV file (with at most the last seconds missing) even when the program dies.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/waveout.h"

namespace platform::audio {

class WavFile {
public:
    // Creates (or, with append, continues) the file. Null with *error set when it cannot.
    static std::unique_ptr<WavFile> open(const std::string& path, const WAVEFORMATEX& format, bool append,
                                         std::string* error);
    ~WavFile();  // rewrites the header and closes; a failure counts as for append
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Appends PCM. A write error (a full disk) is reported once on stderr and counted (see
    // audioRecordingFailures); the audio goes on.
    void append(const uint8_t* data, size_t size);

private:
    WavFile(int fd, std::string path, const WAVEFORMATEX& format, uint64_t dataBytes);
    bool writeHeader();  // false with errno set when it could not be written
    void fail(const char* what, int hostError);

    int fd_;
    std::string path_;
    WAVEFORMATEX format_;
    uint64_t dataBytes_;
    uint64_t bytesSinceHeader_ = 0;
    bool failed_ = false;
};

}  // namespace platform::audio
