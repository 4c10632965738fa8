#pragma once
// The running program's own file.

#include "platform/types.h"

// Writes the full path of the running program's executable (symbolic links resolved) into
// `path`, always terminated, and returns its length. When it does not fit, `path` holds the
// first size - 1 characters, the result is `size` and the last error is 122. Only the running
// program itself (module null) is known; any other module fails with 6 and returns 0.
DWORD GetModuleFileNameA(HANDLE module, LPSTR path, DWORD size);
