#include "wide_huffman_builder.h"

#include <algorithm>
#include <iostream>

#include "code_trie.h"

namespace {

constexpr int maxLinbits = 13;  // the most any table has

// The longest code below node, counted from the node.
int depthBelow(const TrieNode& node) {
    int most = 0;
    for (const auto& child : node.child)
        if (child) most = std::max(most, 1 + depthBelow(*child));
    return most;
}

// The bits a code and the signs of its values take when the lookup has seen the first `seen`
// bits of the pair (index holds the last of them): the signs that lie inside those bits are
// applied to x and y in the stream's order, up to the first value whose sign lies outside them
// or follows linbits.
struct Resolved {
    int taken;
    int givenX, givenY;  // values with their signs
    int readX, readY;  // magnitudes whose linbits and signs are still to be read
};

Resolved resolve(const HuffmanCode& code, uint32_t index, int seen, bool escaped) {
    Resolved r{code.length, 0, 0, code.x, code.y};
    int* given[2] = {&r.givenX, &r.givenY};
    int* read[2] = {&r.readX, &r.readY};
    for (int v = 0; v < 2; ++v) {
        int magnitude = *read[v];
        if (magnitude == 0) continue;
        if ((escaped && magnitude == 15) || r.taken >= seen) break;
        bool negative = (index >> (seen - 1 - r.taken)) & 1;
        ++r.taken;
        *given[v] = negative ? -magnitude : magnitude;
        *read[v] = 0;
    }
    return r;
}

uint32_t leafEntry(const Resolved& r) {
    return static_cast<uint32_t>(r.taken) << 1 | static_cast<uint32_t>(r.readX) << 6 |
           static_cast<uint32_t>(r.readY) << 10 | (static_cast<uint32_t>(r.givenX) & 0xFF) << 16 |
           (static_cast<uint32_t>(r.givenY) & 0xFF) << 24 | 1;
}

class Builder {
public:
    Builder(bool escaped, int nextLimit, std::vector<uint32_t>& entries)
        : escaped_(escaped), nextLimit_(nextLimit), entries_(entries) {}

    // Appends the level indexed by the `bits` bits that follow the `before` bits leading to
    // node, and the levels below it; returns its first entry.
    uint32_t level(const TrieNode& node, int before, int bits) {
        uint32_t first = static_cast<uint32_t>(entries_.size());
        entries_.resize(first + (size_t{1} << bits));
        for (uint32_t index = 0; index < (1u << bits); ++index) {
            uint32_t e = entry(node, before, bits, index);
            entries_[first + index] = e;  // after entry(), which may have grown the vector
        }
        return first;
    }

private:
    uint32_t entry(const TrieNode& start, int before, int bits, uint32_t index) {
        const TrieNode* node = &start;
        for (int i = 0; i < bits && !node->code; ++i) {
            const TrieNode* next = node->child[(index >> (bits - 1 - i)) & 1].get();
            if (!next) {
                int depth = before + i + 1;
                return leafEntry(Resolved{depth <= 4 ? 1 : depth, 0, 0, 0, 0});
            }
            node = next;
        }
        if (node->code) return leafEntry(resolve(*node->code, index, before + bits, escaped_));
        int further = std::min(depthBelow(*node), nextLimit_);
        uint32_t first = level(*node, before + bits, further);
        return first << 11 | static_cast<uint32_t>(before + bits) << 6 | static_cast<uint32_t>(further) << 1;
    }

    bool escaped_;
    int nextLimit_;
    std::vector<uint32_t>& entries_;
};

}  // namespace

bool buildWideBigValueTable(const HuffmanCodeTable& table, bool escaped, int firstLimit, int nextLimit,
                            WideHuffmanForm& wide) {
    TrieNode root;
    if (!buildTrie(table, root)) return false;
    // Wide enough for the longest code with its signs, where the limit allows.
    int longest = 0;
    for (const auto& code : table.codes) {
        int signs = (code.x != 0 && !(escaped && code.x == 15)) + (code.y != 0 && !(escaped && code.y == 15));
        longest = std::max(longest, code.length + signs);
    }
    // The decoder looks a code up in the bits left over from the last pair: at least 56 were
    // there, and no pair may take so many that fewer than the longest code remain.
    int longestCode = 0, longestPair = 0;
    for (const auto& code : table.codes) {
        auto bits = [&](int v) { return (v != 0) + (escaped && v == 15 ? maxLinbits : 0); };
        longestCode = std::max(longestCode, code.length);
        longestPair = std::max(longestPair, code.length + bits(code.x) + bits(code.y));
    }
    if (56 - longestPair < longestCode) {
        std::cerr << "huffman table " << table.number << ": a pair may leave too few bits for the next code\n";
        return false;
    }
    wide.firstBits = std::min(longest, firstLimit);
    wide.entries.clear();
    Builder(escaped, nextLimit, wide.entries).level(root, 0, wide.firstBits);
    if (wide.entries.size() >= (1u << 21)) {
        std::cerr << "huffman table " << table.number << ": wide form too large\n";
        return false;
    }
    return true;
}
