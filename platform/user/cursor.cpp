/*
 * Holds the current cursor in one atomic shared by all threads. A system cursor's handle is its
 * resource name cast to a handle, so it is compared and never dereferenced.
 */
#include "platform/user/cursor.h"

#include <atomic>

#include "platform/gdi/surface.h"
#include "platform/kernel/errors.h"

namespace {

std::atomic<HCURSOR> currentCursor{nullptr};

HCURSOR systemCursor(LPCWSTR name) { return reinterpret_cast<HCURSOR>(const_cast<WCHAR*>(name)); }

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (!instance && (name == IDC_ARROW || name == IDC_WAIT)) return systemCursor(name);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor.exchange(cursor);
    // Setting the same cursor again leaves the generation alone, so it does not count as a picture
    // change.
    if (previous != cursor) platform::screenSurface()->generation.fetch_add(1, std::memory_order_relaxed);
    return previous;
}

namespace platform {

bool waitCursorShown() { return currentCursor.load() == systemCursor(IDC_WAIT); }

}  // namespace platform
