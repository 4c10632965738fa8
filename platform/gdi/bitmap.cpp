/*
 * Makes bitmaps, each a surface wrapped in an object that is registered for a handle, and copies
 * pixels between DCs. BitBlt resolves the source DC to a surface, gathers its pixels under that
 * surface's lock, then writes them through a DrawScope on the destination. A copy with nothing to
 * read or nowhere to draw still counts as success.
 */
#include "platform/gdi/bitmap.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/png_io.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/resources.h"
#include "platform/kernel/errors.h"

namespace platform {

// Built on the first call and shared from then on; CreateCompatibleDC selects this same object
// into each DC it makes.
std::shared_ptr<BitmapObject> stockBitmap() {
    static const std::shared_ptr<BitmapObject> bitmap = [] {
        auto b = std::make_shared<BitmapObject>();
        b->surface = makeSurface(1, 1, OPAQUE_ALPHA);
        b->stock = true;
        addGdiObject(b);
        return b;
    }();
    return bitmap;
}

}  // namespace platform

using namespace platform;

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The loader's own code is not passed on: whatever stops the load, the caller sees
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    DWORD error = 0;
    auto surface = loadPng(resourceFile(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name))), error);
    if (!surface) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    for (uint32_t& p : surface->pixels) p |= OPAQUE_ALPHA;  // bitmaps carry no transparency
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = surface;
    return static_cast<HBITMAP>(addGdiObject(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Sides of 1 to 4096 are accepted, so 4097 x 1 fails.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = makeSurface(width, height, OPAQUE_ALPHA);
    return static_cast<HBITMAP>(addGdiObject(bitmap));
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD operation) {
    if (operation != SRCCOPY) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto sourceDc = findDc(source);
    DrawTarget from;
    if (!sourceDc || !findDc(destination)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!resolveTarget(*sourceDc, from) || width <= 0 || height <= 0) return TRUE;
    // Copy out first, so that source and destination are never locked together.
    struct Pixel {
        LONG x, y;
        uint32_t value;
    };
    // All reads end before the first write, so an overlapping copy within one surface still takes
    // the old pixels.
    std::vector<Pixel> pixels;
    {
        Surface& s = *from.surface;
        std::lock_guard guard(s.lock);
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                // With sx = -1 and a zero origin, i = 0 gives px = -1 and is skipped, while i = 1
                // reads column 0 and lands at x + 1.
                LONG px = sx + i + from.origin.x, py = sy + j + from.origin.y;
                if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
                pixels.push_back(Pixel{x + i, y + j, s.at(px, py) | OPAQUE_ALPHA});
            }
        }
    }
    DrawScope scope(destination);
    if (!scope.ok()) return TRUE;
    for (const Pixel& p : pixels) scope.canvas().dot(p.x, p.y, p.value);
    return TRUE;
}
