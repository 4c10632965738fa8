#pragma once
// Building the play list from the file mask or play-list file of the current source.

#include <cstdint>

// Replaces the play list from the path slot of the current source. For now the list stays
// empty and the result is 0; the scan and the list view come with the play-list model.
uint32_t buildPlayList();
