#pragma once
// Turns the standard's Huffman code lists into the decoder's two-level lookup form: 16 first-level
// entries indexed by the next four bits, then a node area walked one bit at a time for longer
// codes. Entry formats (8-bit entries for tables 1..12, 16-bit for 13..31):
//   first level, bit 0 set: a code of at most four bits; bits 3..1 give the case, the upper bits
//     the values (see decoder/huffman.cpp); cases 0..3 consume 4, 3, 2, 1 bits with every sign
//     already applied, cases 4..7 consume 4 bits and read the remaining sign (and linbits) bits;
//   first level, bit 0 clear: entry >> 1 is the node-area index of the subtree for that prefix;
//   node area: an internal node (bit 0 clear) holds in entry >> 1 the index of its 1-child, its
//     0-child is the next entry; a leaf (bit 0 set) holds the magnitudes (x in bits 7..5 and y in
//     4..2 for 8-bit tables, x in 9..6 and y in 5..2 for 16-bit tables).
// Every builder returns false and explains on stderr when a code cannot be put in that form.

#include <cstdint>
#include <string>
#include <vector>

#include "data_files.h"

// Builds the entries of one big-value table; wide selects the 16-bit form.
bool buildBigValueTable(const HuffmanCodeTable& table, bool wide, std::vector<uint32_t>& entries);

// Builds the 52-entry count1 table A: 32 entries indexed by the five bits after a leading 0,
// followed by ten pairs of second-level entries for the 5-bit codes (chosen by the 7th bit).
bool buildCount1TableA(const HuffmanCodeTable& table, std::vector<uint32_t>& entries);
