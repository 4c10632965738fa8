/*
 * Turns numbered PNG resources into surfaces behind icon handles and blends them through a DC.
 * Loading puts a surface in the table, drawing looks it up, and destroying removes the table's
 * reference. A draw that has already found its icon holds a shared reference, so a concurrent
 * destroy can't take the pixels away.
 */
#include "platform/gdi/icon.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/png_io.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/resources.h"
#include "platform/kernel/errors.h"

namespace {

using platform::Surface;

platform::HandleTable<Surface>& iconTable() {
    // Allocated once and never freed, so the table still exists while static objects are destroyed
    // at exit.
    static auto* table = new platform::HandleTable<Surface>(0x60000);
    return *table;
}

// Nearest-pixel scaling of an icon to the size asked for.
std::shared_ptr<Surface> scaled(const Surface& icon, int width, int height) {
    auto out = platform::makeSurface(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing keeps the index in range: a 16-pixel row drawn 32 wide
            // maps x = 31 to 31 * 16 / 32 = 15, the last column.
            out->at(x, y) = icon.pixels[static_cast<size_t>(y * icon.height / height) * icon.width + x * icon.width / width];
        }
    }
    return out;
}

}  // namespace

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    DWORD error = 0;
    auto surface = platform::loadPng(platform::resourceFile(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name))), error);
    if (!surface) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return static_cast<HICON>(iconTable().add(surface));
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
    auto image = iconTable().find(icon);
    platform::DrawScope scope(dc);
    if (!image || !scope.known()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A valid DC with nowhere to draw still counts as success, and DI_MASK alone draws nothing.
    if (!scope.ok() || !(flags & DI_IMAGE)) return TRUE;
    if (width <= 0) width = image->width;
    if (height <= 0) height = image->height;
    if (width != image->width || height != image->height) image = scaled(*image, width, height);
    scope.canvas().image(x, y, *image, 0, 0, width, height);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    if (!iconTable().remove(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
