#pragma once
// The shuffle order of the play list: a random permutation of its rows, made at every build
// and append and walked by the shuffle play mode.

#include <cstdint>

// Makes a new order for `rowCount` rows (at most 99) into `shuffleOrder`, and sets
// `shuffleCount`. A build (`building`) allocates the table when there is none yet and seeds
// the C library's generator with the tick count, once per run; an append never allocates.
// Without a table: `playMode` becomes 1 (play order, wrapping), `shuffleCount` 0, result 8.
// Otherwise 0.
uint32_t makeShuffleOrder(uint32_t rowCount, bool building);

// Fills order[0 .. n-1] with a permutation of 0 .. n-1 by rejection sampling over `random`
// (values 0..32767; higher bits are ignored). A row whose draws all miss gets the lowest row
// still free, so the result is a permutation whatever the generator does.
void shuffleRows(uint32_t* order, uint32_t n, int (*random)());
