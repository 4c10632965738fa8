#include "library/play_entry.h"

#include <cstring>

namespace {

// A little over a tenth of a MiB, so that the tenths shown are rounded up.
constexpr uint32_t sizeRounding = 0x19A00;
constexpr uint32_t mebibyteShift = 20;
constexpr uint32_t mebibyteMask = (1u << mebibyteShift) - 1;

}  // namespace

uint32_t entrySizeWord(uint32_t fileSize) {
    uint32_t t = fileSize + sizeRounding;
    uint32_t megabytes = t >> mebibyteShift;  // at most 4095, well within the 14-bit field
    uint32_t tenths = ((t & mebibyteMask) * 10) >> mebibyteShift;
    return megabytes << 16 | tenths;
}

uint32_t entryWord0(const PlayEntry* entry) {
    uint32_t word;
    std::memcpy(&word, entry, sizeof word);
    return word;
}

void setEntryWord0(PlayEntry* entry, uint32_t word) { std::memcpy(entry, &word, sizeof word); }
