/*
 * Cuts bitmaps into fixed-size surfaces, stores them in a list behind a handle and draws them by
 * index. Transparency is settled when images are added, by writing zero pixels, so drawing is a
 * plain alpha blend. The table's own lock covers finding a list; each list's lock covers its
 * images. Surfaces aren't changed once they are in a list, which lets drawing go on after the
 * list's lock is released.
 */
#include "platform/gdi/image_list.h"

#include <mutex>
#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/errors.h"

namespace {

struct ImageList {
    int width = 0;
    int height = 0;
    bool masked = false;
    // Guards images only. The size and the mask flag are set before the list gets its handle and
    // stay unchanged, so they are read without the lock.
    std::mutex lock;
    std::vector<std::shared_ptr<platform::Surface>> images;
};

platform::HandleTable<ImageList>& listTable() {
    static auto* table = new platform::HandleTable<ImageList>(0x80000);
    return *table;
}

std::shared_ptr<ImageList> findList(HIMAGELIST handle) {
    auto list = listTable().find(handle);
    if (!list) SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>();
    list->width = width;
    list->height = height;
    list->masked = (flags & ILC_MASK) != 0;
    return static_cast<HIMAGELIST>(listTable().add(list));
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP bitmapHandle, COLORREF mask) {
    auto list = findList(handle);
    auto bitmap = platform::findGdiObjectAs<platform::BitmapObject>(bitmapHandle, platform::GdiObject::Kind::Bitmap);
    if (!list || !bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    const platform::Surface& source = *bitmap->surface;
    // The top byte is cleared here and in each source pixel, so the match is on colour alone.
    uint32_t maskPixel = platform::pixelFromColour(mask) & 0x00FFFFFFu;
    std::lock_guard guard(list->lock);
    int first = static_cast<int>(list->images.size());
    // Only whole images are cut: a bitmap 50 wide with images 16 wide gives three, at 0, 16 and
    // 32, and the last two columns are dropped.
    for (int left = 0; left + list->width <= source.width; left += list->width) {
        auto image = platform::makeSurface(list->width, list->height, 0);
        for (int y = 0; y < list->height && y < source.height; ++y) {
            for (int x = 0; x < list->width; ++x) {
                uint32_t p = source.pixels[static_cast<size_t>(y) * source.width + left + x] & 0x00FFFFFFu;
                bool clear = list->masked && p == maskPixel;
                image->at(x, y) = clear ? 0 : (p | platform::OPAQUE_ALPHA);
            }
        }
        list->images.push_back(image);
    }
    return static_cast<int>(list->images.size()) > first ? first : -1;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT) {
    auto list = findList(handle);
    if (!list) return FALSE;
    std::shared_ptr<platform::Surface> image;
    {
        std::lock_guard guard(list->lock);
        if (index < 0 || index >= static_cast<int>(list->images.size())) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // This reference keeps the image alive once the lock is released, even if the list is
        // destroyed meanwhile. The list's lock is not held while the drawing surface is locked.
        image = list->images[static_cast<size_t>(index)];
    }
    platform::DrawScope scope(dc);
    if (!scope.known()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (scope.ok()) scope.canvas().image(x, y, *image, 0, 0, image->width, image->height);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = findList(handle);
    // An empty list gives 0 as well, but only a bad handle sets the last error.
    if (!list) return 0;
    std::lock_guard guard(list->lock);
    return static_cast<int>(list->images.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    auto list = findList(handle);
    if (!list || !width || !height) return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    if (!listTable().remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
