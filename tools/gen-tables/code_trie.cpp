/*
 * Builds a binary trie with one level per code bit, starting at the most significant, and refuses
 * codes that are not prefix-free. Leaves point into the table's code list, so the table must
 * outlive the trie and keep its codes in place.
 */
#include "code_trie.h"

#include <iostream>

bool insertCode(TrieNode& root, const HuffmanCode& code) {
    TrieNode* node = &root;
    for (int i = code.length - 1; i >= 0; --i) {
        // A shorter code ends here and is a prefix of this one, as 01 is of 011.
        if (node->code) return false;
        auto& next = node->child[(code.bits >> i) & 1];
        if (!next) next = std::make_unique<TrieNode>();
        node = next.get();
    }
    // Catches the reverse case, where this code is a prefix of an earlier one, and also
    // duplicates.
    if (node->code || node->child[0] || node->child[1]) return false;
    node->code = &code;
    return true;
}

bool buildTrie(const HuffmanCodeTable& table, TrieNode& root) {
    for (const auto& code : table.codes) {
        if (!insertCode(root, code)) {
            std::cerr << "huffman table " << table.number << ": codes are not prefix-free\n";
            return false;
        }
    }
    return true;
}
