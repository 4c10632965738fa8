#pragma once
// The wider lookup form of a big-value table, which the decoder's faster kernel reads: a first
// level indexed by the next firstBits bits, whose entries resolve a whole pair at once, and
// second (or further) levels for the prefixes of longer codes. 32-bit entries:
//   leaf (bit 0 set): bits 5..1 the bits to take; bits 9..6 and 13..10 the magnitudes of x
//     and y whose linbits and signs follow those bits (0 when there is none to read); bits
//     23..16 and 31..24 the values of x and y whose signs lay inside the looked-up bits,
//     signed (0 when there is none);
//   link (bit 0 clear): bits 5..1 how many further bits index the next level, bits 10..6 how
//     many bits lie before them, bits 31..11 the next level's first entry (from the table's).
// Bits no code starts with decode as (0, 0) and take as many bits as the two-level form does
// (one bit within the first four, else up to the missing branch), so that both forms read a
// damaged stream alike.

#include <cstdint>
#include <vector>

#include "data_files.h"

struct WideHuffmanForm {
    std::vector<uint32_t> entries;
    int firstBits = 0;  // bits that index the first level
};

// Builds the wide form of one big-value table; escaped says whether magnitude 15 is followed
// by linbits (a sign is put into an entry only for a value without them). firstLimit caps the
// first level's index bits, nextLimit those of the further levels. False (with a message on
// stderr) when the codes are not prefix-free, or when a pair with the most linbits (13) could
// leave fewer of the decoder's 56 bits than the longest code needs.
bool buildWideBigValueTable(const HuffmanCodeTable& table, bool escaped, int firstLimit, int nextLimit,
                            WideHuffmanForm& wide);
