#pragma once
// A Huffman code list as a binary trie, for the builders of the decoder's lookup forms.

#include <memory>

#include "data_files.h"

struct TrieNode {
    const HuffmanCode* code = nullptr;  // set on a leaf
    std::unique_ptr<TrieNode> child[2];
};

// Adds code below root; false when it would make the codes ambiguous (not prefix-free).
bool insertCode(TrieNode& root, const HuffmanCode& code);

// The trie of a table's codes; false (with a message on stderr) when they are not prefix-free.
bool buildTrie(const HuffmanCodeTable& table, TrieNode& root);
