#include "library/library_state.h"

LibraryState library;
