/*
 * Creates, shares, selects and deletes drawing objects through one handle table. The table holds
 * one reference to each object and a DC holds another to each one selected into it, so an object
 * outlives its handle while a DC still uses it. Stock objects are built on first use, enter the
 * same table as created ones and carry a flag that keeps DeleteObject from removing them.
 * SelectObject uses the object's kind to choose which DC slot to replace.
 */
#include "platform/gdi/objects.h"

#include <array>

#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/handle_table.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

HandleTable<GdiObject>& objectTable() {
    static auto* table = new HandleTable<GdiObject>(0x20000);
    return *table;
}

template <class T>
std::shared_ptr<T> makeStock(bool hollow, COLORREF colour) {
    auto object = std::make_shared<T>();
    object->hollow = hollow;
    object->pixel = pixelFromColour(colour);
    object->stock = true;
    addGdiObject(object);
    return object;
}

}  // namespace

HGDIOBJ addGdiObject(std::shared_ptr<GdiObject> object) {
    // The raw pointer is taken first because the shared pointer is moved into the table; the
    // table's reference then keeps the object alive while its handle is written.
    GdiObject* raw = object.get();
    raw->handle = objectTable().add(std::move(object));
    return raw->handle;
}

std::shared_ptr<GdiObject> findGdiObject(HGDIOBJ handle) { return objectTable().find(handle); }

std::shared_ptr<BrushObject> stockBrush(int which) {
    // The order must match WHITE_BRUSH to NULL_BRUSH, since the constant is the array index.
    static const std::array<std::shared_ptr<BrushObject>, 6> brushes{
        makeStock<BrushObject>(false, RGB(255, 255, 255)), makeStock<BrushObject>(false, RGB(192, 192, 192)),
        makeStock<BrushObject>(false, RGB(128, 128, 128)), makeStock<BrushObject>(false, RGB(64, 64, 64)),
        makeStock<BrushObject>(false, RGB(0, 0, 0)),       makeStock<BrushObject>(true, 0)};
    if (which < WHITE_BRUSH || which > NULL_BRUSH) return nullptr;
    return brushes[static_cast<size_t>(which)];
}

std::shared_ptr<PenObject> stockPen(int which) {
    static const std::array<std::shared_ptr<PenObject>, 3> pens{makeStock<PenObject>(false, RGB(255, 255, 255)),
                                                                makeStock<PenObject>(false, RGB(0, 0, 0)),
                                                                makeStock<PenObject>(true, 0)};
    if (which < WHITE_PEN || which > NULL_PEN) return nullptr;
    // Pen constants follow the brushes, so BLACK_PEN, 7, becomes index 7 - 6 = 1.
    return pens[static_cast<size_t>(which - WHITE_PEN)];
}

std::shared_ptr<FontObject> stockFont() {
    static const std::shared_ptr<FontObject> font = [] {
        LOGFONTW system{};
        system.lfHeight = -12;
        system.lfWeight = FW_NORMAL;
        auto object = createFontObject(system);
        // The fallback is still a real object with a handle, so GetStockObject can return it like
        // the other stock objects.
        if (!object) object = std::make_shared<FontObject>();  // no face: text draws nothing
        object->stock = true;
        addGdiObject(object);
        return object;
    }();
    return font;
}

}  // namespace platform

using namespace platform;

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto brush = std::make_shared<BrushObject>();
    brush->pixel = pixelFromColour(colour);
    return static_cast<HBRUSH>(addGdiObject(brush));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 1) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto pen = std::make_shared<PenObject>();
    pen->hollow = style == PS_NULL;
    pen->pixel = pixelFromColour(colour);
    return static_cast<HPEN>(addGdiObject(pen));
}

HGDIOBJ GetStockObject(int which) {
    if (which == SYSTEM_FONT) return stockFont()->handle;
    // Both lookups return null outside their own range, so a miss falls through to the next: 8 is
    // beyond the brushes' 0..5 and finds the null pen.
    if (auto brush = stockBrush(which)) return brush->handle;
    if (auto pen = stockPen(which)) return pen->handle;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    auto dc = findDc(handle);
    auto object = findGdiObject(objectHandle);
    if (!dc || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (object->kind) {
        case GdiObject::Kind::Brush: {
            // The handle returned may already have been deleted: the DC kept the object, but
            // selecting that handle again fails with ERROR_INVALID_HANDLE.
            HGDIOBJ previous = dc->brush->handle;
            dc->brush = std::static_pointer_cast<BrushObject>(object);
            return previous;
        }
        case GdiObject::Kind::Pen: {
            HGDIOBJ previous = dc->pen->handle;
            dc->pen = std::static_pointer_cast<PenObject>(object);
            return previous;
        }
        case GdiObject::Kind::Font: {
            HGDIOBJ previous = dc->font->handle;
            dc->font = std::static_pointer_cast<FontObject>(object);
            return previous;
        }
        case GdiObject::Kind::Bitmap: {
            // Only a memory DC has its bitmap replaced; for other DCs, leaving the switch reaches
            // the invalid-parameter failure below.
            if (dc->kind != DeviceContext::Kind::Memory) break;
            HGDIOBJ previous = dc->bitmap->handle;
            dc->bitmap = std::static_pointer_cast<BitmapObject>(object);
            return previous;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ handle) {
    auto object = findGdiObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock) return TRUE;
    // Drops only the table's reference; DCs that selected the object still hold theirs.
    objectTable().remove(handle);
    return TRUE;
}
