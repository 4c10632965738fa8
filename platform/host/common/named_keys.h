#pragma once
// The keys by name, as scripts write them: left, right, up, down, action (also return, enter),
// app1 .. app5 (also f1 .. f5: the application buttons and the display key), volup (plus),
// voldown (minus), back (backspace), escape. Names are compared without regard to case.

#include <string_view>

namespace platform {

// Presses the key of that name the way the SDL window maps it; false for an unknown name.
bool pressNamedKey(std::string_view name);

}  // namespace platform
