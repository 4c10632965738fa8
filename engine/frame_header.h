#pragma once
// The frame header record is shared with the decoder, which sits below the engine.
#include "decoder/frame_header.h"
