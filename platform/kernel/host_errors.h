#pragma once
// The one table from host errno values to the platform's error numbers.

#include "platform/types.h"

namespace platform {

// The platform error for a host errno value; unknown values become ERROR_GEN_FAILURE.
DWORD errorFromErrno(int hostError);

// Sets the last-error word from errno and returns FALSE, for the BOOL calls.
BOOL failFromErrno();

// Sets the last-error word and returns FALSE.
BOOL fail(DWORD error);

}  // namespace platform
