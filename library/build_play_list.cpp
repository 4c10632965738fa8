#include "library/build_play_list.h"

uint32_t buildPlayList() { return 0; }
