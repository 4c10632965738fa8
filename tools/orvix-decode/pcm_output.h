#pragma once
// Where orvix-decode's PCM goes: a WAV or raw file written under a temporary name and renamed
// into place only when complete (a failure leaves no partial file), or standard output or a
// device such as /dev/null, written in place.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PcmOutput {
    std::string path;  // final name, "-" for standard output
    std::string temporary;  // the name written to until the rename
    bool wav = true;
    std::FILE* file = nullptr;
    bool streamed = false;  // standard output or a device: written in place, no rename
    std::vector<int16_t> held;  // WAV that cannot be rewound: held until the sizes are known
    uint64_t dataBytes = 0;
    bool failed = false;
    bool diskFull = false;
};

// Opens the output; false (with out.failed set) when it cannot be created.
bool openPcmOutput(PcmOutput& out, const std::string& path, bool wav);

// Appends samples; false once a write has failed.
bool writePcm(PcmOutput& out, const int16_t* samples, uint32_t count);

// Writes the header and renames into place; false on a failed write (the temporary is removed).
bool finishPcmOutput(PcmOutput& out, uint32_t channels, uint32_t sampleRate);

// Abandons the output: closes and removes the temporary file.
void discardPcmOutput(PcmOutput& out);
