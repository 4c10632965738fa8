/*
 * Turns a prefix code into flat lookup arrays, for the big-value tables and for count1 table A.
 * For a big-value table, the codes become a trie, and each of the 16 possible 4-bit prefixes is
 * walked through it. A code that ends within the prefix is packed into a first-level leaf, while
 * longer ones have their subtree flattened into a node area that is appended after the 16 entries.
 * The count1 table is filled straight from the code list by code length. Codes that do not fit a
 * format make the builders return false.
 */
#include "huffman_builder.h"

#include <iostream>

#include "code_trie.h"

namespace {

// Node at depth 4 below the 4-bit prefix, or nullptr when a shorter code covers the prefix.
const TrieNode* walk(const TrieNode& root, int prefix, const HuffmanCode** shortCode) {
    // Three outcomes: a null return with shortCode set is a code of one to four bits, a null
    // return with shortCode still null is a prefix no code starts with, and a node means the codes
    // go on past the prefix.
    const TrieNode* node = &root;
    *shortCode = nullptr;
    for (int i = 3; i >= 0; --i) {
        if (node->code) {
            *shortCode = node->code;
            return nullptr;
        }
        // Bit 3 of the prefix is the first bit of the stream, so the highest bit is followed
        // first.
        node = node->child[(prefix >> i) & 1].get();
        if (!node) return nullptr;
    }
    if (node->code) {
        *shortCode = node->code;
        return nullptr;
    }
    return node;
}

// Magnitudes only, without signs: (2, 5) gives 2 << 5 | 5 << 2 | 1 = 85 in the narrow form and 2
// << 6 | 5 << 2 | 1 = 149 in the wide one.
uint32_t leafEntry(int x, int y, bool wide) {
    return wide ? (static_cast<uint32_t>(x) << 6 | static_cast<uint32_t>(y) << 2 | 1)
                : (static_cast<uint32_t>(x) << 5 | static_cast<uint32_t>(y) << 2 | 1);
}

// Appends the subtree below node in pre-order (0-child first) and returns its index.
// A branch the code leaves open decodes as (0, 0), so damaged data stays harmless.
uint32_t emitSubtree(const TrieNode* node, bool wide, std::vector<uint32_t>& area) {
    uint32_t index = static_cast<uint32_t>(area.size());
    if (!node || node->code) {
        area.push_back(node ? leafEntry(node->code->x, node->code->y, wide) : leafEntry(0, 0, wide));
        return index;
    }
    // Reserves the slot before the children are written, so that the 0-child lands at index + 1
    // and needs no stored index.
    area.push_back(0);
    emitSubtree(node->child[0].get(), wide, area);
    uint32_t one = emitSubtree(node->child[1].get(), wide, area);
    // Written through the index because the recursive calls may have reallocated the vector. With
    // two leaves in an empty area the 1-child is at 2, so this entry becomes 4.
    area[index] = one << 1;
    return index;
}

// The signs of (x, y) that fall inside the 4-bit prefix after a code of `length` bits.
struct PrefixSigns {
    int vx, vy;  // values with the signs inside the prefix applied
    int used;  // bits of the prefix taken by the code and those signs
};

// Signs follow the code, x before y, and a zero has none. For (1, 1) with a 2-bit code and prefix
// bits ..10, x becomes -1, y stays 1 and used is 4. When x has linbits nothing is applied, not
// even y's sign, since x's linbits come first.
PrefixSigns applyPrefixSigns(const HuffmanCode& code, int prefix, bool xLinbits, bool yLinbits) {
    PrefixSigns s{code.x, code.y, code.length};
    int left = 4 - code.length;
    if (code.x != 0 && !xLinbits && left > 0) {
        --left;
        if ((prefix >> left) & 1) s.vx = -code.x;
        ++s.used;
        if (code.y != 0 && !yLinbits && left > 0) {
            --left;
            if ((prefix >> left) & 1) s.vy = -code.y;
            ++s.used;
        }
    } else if (code.x == 0 && code.y != 0 && !yLinbits && left > 0) {
        --left;
        if ((prefix >> left) & 1) s.vy = -code.y;
        ++s.used;
    }
    return s;
}

// Two's complement range: -2..1 for 2 bits, -8..7 for 4.
bool fitsSigned(int v, int bits) { return v >= -(1 << (bits - 1)) && v < (1 << (bits - 1)); }

// Keeps the low bits of the two's complement value, so -1 in 2 bits is 3.
uint32_t field(int v, int bits) { return static_cast<uint32_t>(v) & ((1u << bits) - 1); }

// Tries the forms from the most resolved to the least. The total counts the code and all its
// signs, so at most 4 means that the prefix settles the pair completely.
bool firstLevelLeaf8(const HuffmanCode& c, int prefix, uint32_t& entry) {
    PrefixSigns s = applyPrefixSigns(c, prefix, false, false);
    int total = c.length + (c.x != 0) + (c.y != 0);
    if (total <= 4 && fitsSigned(s.vx, 2) && fitsSigned(s.vy, 2)) {
        int kase = 4 - total;  // 4 bits -> case 0, 3 -> 1, 2 -> 2, 1 -> 3
        // The cases that take two bits or one are accepted for the pair (0, 0) only.
        if (kase >= 2 && (c.x != 0 || c.y != 0)) return false;
        entry = field(s.vx, 2) << 6 | field(s.vy, 2) << 4 | static_cast<uint32_t>(kase) << 1 | 1;
        return true;
    }
    if (c.length == 4 && c.x == 2 && c.y == 0) {
        // Case 4 stands for (2, 0) by itself, so no values are stored.
        entry = 4 << 1 | 1;
        return true;
    }
    if (c.length == 4 && c.x <= 3 && c.y <= 3) {
        // Case 5 stores unsigned magnitudes, because a 4-bit code leaves no sign inside the
        // prefix.
        entry = static_cast<uint32_t>(c.x) << 6 | static_cast<uint32_t>(c.y) << 4 | 5 << 1 | 1;
        return true;
    }
    // The fourth bit is x's sign and y's is still to be read. Since y is known to be 1 it is not
    // stored: (1, 1) with that bit set gives 3 << 6 | 6 << 1 | 1 = 205.
    if (c.length == 3 && c.x != 0 && c.y == 1 && s.used == 4 && fitsSigned(s.vx, 2)) {
        entry = field(s.vx, 2) << 6 | 6 << 1 | 1;
        return true;
    }
    return false;
}

bool firstLevelLeaf16(const HuffmanCode& c, int prefix, int linbits, uint32_t& entry) {
    // Magnitude 15 is an escape only in a table that has linbits; elsewhere it is an ordinary
    // value with its sign right after the code.
    bool xLin = linbits > 0 && c.x == 15, yLin = linbits > 0 && c.y == 15;
    PrefixSigns s = applyPrefixSigns(c, prefix, xLin, yLin);
    int total = c.length + (c.x != 0) + (c.y != 0);
    if (!xLin && !yLin && total <= 4) {
        // The fully resolved case has room for x alone, in bits 11..8, so a pair with a nonzero y
        // and a total of at most 4 is refused below.
        if (c.y == 0 && total == 4 && fitsSigned(s.vx, 4)) {
            entry = field(s.vx, 4) << 8 | 0 << 1 | 1;
            return true;
        }
        if (c.x == 0 && c.y == 0 && (total == 3 || total == 1)) {
            entry = static_cast<uint32_t>(total == 3 ? 1 : 3) << 1 | 1;
            return true;
        }
        return false;
    }
    if (c.length == 4) {
        // The pairs (1, 0) and (0, 1) have cases of their own; the others store both magnitudes
        // under case 7.
        if (c.x == 1 && c.y == 0) entry = 4 << 1 | 1;
        else if (c.x == 0 && c.y == 1) entry = 5 << 1 | 1;
        else entry = static_cast<uint32_t>(c.x) << 8 | static_cast<uint32_t>(c.y) << 4 | 7 << 1 | 1;
        return true;
    }
    if (c.length == 3 && c.x != 0 && c.y == 1 && !xLin && s.used == 4 && fitsSigned(s.vx, 4)) {
        entry = field(s.vx, 4) << 8 | 6 << 1 | 1;
        return true;
    }
    return false;
}

}  // namespace

bool buildBigValueTable(const HuffmanCodeTable& table, bool wide, std::vector<uint32_t>& entries) {
    TrieNode root;
    if (!buildTrie(table, root)) return false;
    entries.assign(16, 0);
    std::vector<uint32_t> area;
    for (int prefix = 0; prefix < 16; ++prefix) {
        const HuffmanCode* shortCode = nullptr;
        const TrieNode* node = walk(root, prefix, &shortCode);
        if (shortCode) {
            bool ok = wide ? firstLevelLeaf16(*shortCode, prefix, table.linbits, entries[prefix])
                           : firstLevelLeaf8(*shortCode, prefix, entries[prefix]);
            if (!ok) {
                std::cerr << "huffman table " << table.number << ": code for (" << shortCode->x
                          << ", " << shortCode->y << ") has no first-level form\n";
                return false;
            }
        } else if (!node) {
            entries[prefix] = 3 << 1 | 1;  // a prefix no code starts with: one bit, zeros
        } else {
            // The index counts from the start of the node area, not of the whole table, so it
            // stays right when the area is appended after the 16 entries.
            entries[prefix] = emitSubtree(node, wide, area) << 1;
        }
    }
    // Indices are stored shifted left by one, which leaves 7 bits for them in an 8-bit entry and
    // 15 in a 16-bit one.
    uint32_t limit = wide ? 0x7FFF : 0x7F;
    if (area.size() > limit) {
        std::cerr << "huffman table " << table.number << ": node area too large\n";
        return false;
    }
    // The area is built in 32-bit words but written out as 8-bit or 16-bit elements, where a
    // larger value would be cut.
    for (uint32_t e : area) {
        if (e > (wide ? 0xFFFFu : 0xFFu)) {
            std::cerr << "huffman table " << table.number << ": entry out of range\n";
            return false;
        }
    }
    entries.insert(entries.end(), area.begin(), area.end());
    return true;
}

bool buildCount1TableA(const HuffmanCodeTable& table, std::vector<uint32_t>& entries) {
    entries.assign(52, 0);
    // Kept apart from the entries, whose initial 0 could not tell a gap from a real value.
    std::vector<bool> filled(32, false);
    uint32_t nextPair = 32;
    // Four signed 2-bit fields, v in bits 7..6 down to y in bits 1..0.
    auto packed = [](int value, int signs) {
        uint32_t e = 0;
        for (int i = 0; i < 4; ++i) {
            int bit = 3 - i;  // v is the value's bit 3
            int mag = (value >> bit) & 1;
            // A sign bit counts only where the magnitude is 1, so callers may pass signs for zero
            // positions too.
            int v = mag && (signs >> bit) & 1 ? -1 : mag;
            e |= field(v, 2) << (6 - 2 * i);
        }
        return e;
    };
    for (const auto& code : table.codes) {
        int value = code.x, nonZero = __builtin_popcount(static_cast<unsigned>(value));
        if (code.length == 1) continue;  // the leading 1: an all-zero quadruple
        if ((code.bits >> (code.length - 1)) != 0) {
            std::cerr << "count1 table A: unexpected code layout\n";
            return false;
        }
        if (code.length == 4 && nonZero == 1) {
            // 0 1 a b s, then a bit of what follows: index 1ab s x.
            for (uint32_t low = 0; low < 4; ++low) {
                uint32_t index = (code.bits & 7) << 2 | low;
                // Bit 1 of low is the sign and bit 0 belongs to what follows, so two neighbouring
                // indices get the same entry. All sign bits may be set, since only one value is
                // nonzero.
                entries[index] = packed(value, (low >> 1) ? 0xF : 0);
                filled[index] = true;
            }
        } else if (code.length == 5 && nonZero == 2) {
            // 0 0 a b c s1 [s2]: index 0abc s1, then a pair chosen by s2.
            for (int s1 = 0; s1 < 2; ++s1) {
                uint32_t index = (code.bits & 7) << 1 | static_cast<uint32_t>(s1);
                entries[index] = nextPair;
                filled[index] = true;
                // The first sign belongs to the highest set bit. For value 10 that is bit 3, then
                // bit 1; s1 = 1 and s2 = 0 give (-1, 0, 1, 0), packed as 196.
                int first = 31 - __builtin_clz(static_cast<unsigned>(value));
                int second = __builtin_ctz(static_cast<unsigned>(value));
                for (int s2 = 0; s2 < 2; ++s2) {
                    int signs = (s1 << first) | (s2 << second);
                    entries[nextPair + static_cast<uint32_t>(s2)] = packed(value, signs);
                }
                nextPair += 2;
            }
        } else if (code.length == 6) {
            // The code fills all five index bits after its leading 0, leaving the signs outside.
            // The entry therefore holds a tag in its low three bits (2, 3 or 4) and, for tags 3
            // and 4, the value above it: 7 gives 7 << 3 | 3 = 59.
            uint32_t index = code.bits & 7;
            if (nonZero == 2 && value == 5) entries[index] = 2;
            else if (nonZero == 3) entries[index] = static_cast<uint32_t>(value) << 3 | 3;
            else if (nonZero == 4) entries[index] = 0xF << 3 | 4;
            else {
                std::cerr << "count1 table A: unexpected 6-bit code\n";
                return false;
            }
            filled[index] = true;
        } else {
            std::cerr << "count1 table A: unexpected code length\n";
            return false;
        }
    }
    for (int i = 0; i < 32; ++i) {
        if (!filled[i]) {
            std::cerr << "count1 table A: index " << i << " not covered\n";
            return false;
        }
    }
    // The pairs start at 32 and take two entries each, so ten of them end exactly at 52.
    if (nextPair != 52) {
        std::cerr << "count1 table A: expected ten pairs\n";
        return false;
    }
    return true;
}
