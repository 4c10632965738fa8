#pragma once
// The platform's error number for a failed host call.

#include "platform/types.h"

namespace platform::desktop {

// Sets the last error from an errno value and returns FALSE, so a failing call can end with
// `return failWith(errno);`.
BOOL failWith(int hostError);

}  // namespace platform::desktop
