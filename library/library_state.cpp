/*
 * Defines the library and play-list state, zero at start except for members with defaults.
 */
#include "library/library_state.h"
#include "library/play_list.h"

LibraryState library;
PlayListModel listModel;
