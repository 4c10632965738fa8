/*
 * Works backwards from the file's end: an ID3v1 tag is taken off first, then an APEv2 tag ending
 * at the new end. Only the last bytes are examined, and a tag that fails a check leaves the end
 * where it was.
 */
#include "engine/trailing_tags.h"

#include <cstring>

namespace {

constexpr uint32_t id3v1Bytes = 128;
constexpr uint32_t apeFooterBytes = 32;
constexpr uint32_t apeHasHeader = 1u << 31;
constexpr uint32_t apeIsHeader = 1u << 29;

uint32_t littleEndian32(const uint8_t* b) {
    return b[0] | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

uint32_t trailingTagsStart(const uint8_t* last, uint32_t count, uint32_t fileSize, uint32_t streamStart) {
    // `last` holds the file from fileSize - count on; at(offset) is the byte at that file offset.
    const uint32_t first = fileSize - count;
    // Offsets are 64-bit so that the sum cannot wrap; at() is used only after this check.
    auto holds = [&](uint64_t offset, uint32_t bytes) {
        return offset >= first && offset >= streamStart && offset + bytes <= fileSize;
    };
    auto at = [&](uint32_t offset) { return last + (offset - first); };
    uint32_t end = fileSize;
    // The size comparison comes first because the unsigned subtraction would wrap in a shorter
    // file.
    if (end >= id3v1Bytes && holds(end - id3v1Bytes, id3v1Bytes) && std::memcmp(at(end - id3v1Bytes), "TAG", 3) == 0) {
        end -= id3v1Bytes;
    }
    if (end >= apeFooterBytes && holds(end - apeFooterBytes, apeFooterBytes)) {
        const uint8_t* footer = at(end - apeFooterBytes);
        const uint32_t version = littleEndian32(footer + 8), size = littleEndian32(footer + 12),
                       flags = littleEndian32(footer + 20);
        const bool valid = std::memcmp(footer, "APETAGEX", 8) == 0 && (version == 1000 || version == 2000) &&
                           size >= apeFooterBytes && !(flags & apeIsHeader);
        // The size field counts items and footer but not the header. With `end` at 4872, size 232
        // and a header, the total is 264 and the stream ends at 4608.
        const uint64_t total = static_cast<uint64_t>(size) + ((flags & apeHasHeader) ? apeFooterBytes : 0);
        if (valid && total <= end - static_cast<uint64_t>(streamStart)) end -= static_cast<uint32_t>(total);
    }
    return end;
}
