#include "engine/player_state.h"

PlayerState player{};
