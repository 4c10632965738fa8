#pragma once
// The objects behind drawing handles and the state of a device context. Used inside
// platform/ only: the window layer builds window DCs on it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform {

struct FontFace;

struct GdiObject {
    enum class Kind { Brush, Pen, Font, Bitmap };
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    Kind kind;
    HGDIOBJ handle = nullptr;
    bool stock = false;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(Kind::Brush) {}
    bool hollow = false;
    uint32_t pixel = OPAQUE_ALPHA;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(Kind::Pen) {}
    bool hollow = false;
    uint32_t pixel = OPAQUE_ALPHA;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(Kind::Font) {}
    std::shared_ptr<FontFace> face;
    bool underline = false;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(Kind::Bitmap) {}
    std::shared_ptr<Surface> surface;
};

// Enters an object into the table and gives it its handle.
HGDIOBJ addGdiObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> findGdiObject(HGDIOBJ handle);

template <class T>
std::shared_ptr<T> findGdiObjectAs(HGDIOBJ handle, GdiObject::Kind kind) {
    auto object = findGdiObject(handle);
    if (!object || object->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

std::shared_ptr<BrushObject> stockBrush(int which);
std::shared_ptr<PenObject> stockPen(int which);
std::shared_ptr<FontObject> stockFont();
std::shared_ptr<BitmapObject> stockBitmap();  // the 1 x 1 bitmap of a new memory DC

// Where a DC draws right now: the surface, the surface position of the DC's point (0, 0) and
// the surface pixels it may touch.
struct DrawTarget {
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0};
    Region clip;
};

// Window DCs ask the window layer where they draw at every call, because windows move, hide and
// overlap while a DC is kept. The resolver returns false when there is nowhere to draw.
using TargetResolver = std::function<bool(DrawTarget& target)>;

struct DeviceContext {
    enum class Kind { Screen, Memory, Window };
    Kind kind = Kind::Screen;
    TargetResolver resolver;                 // window DCs
    std::shared_ptr<BitmapObject> bitmap;    // memory DCs: the selected bitmap
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<FontObject> font;
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    int backMode = 2;  // OPAQUE
    int rop2 = 13;     // R2_COPYPEN
    POINT position{0, 0};
};

HDC addDc(std::shared_ptr<DeviceContext> dc);
std::shared_ptr<DeviceContext> findDc(HDC handle);
bool removeDc(HDC handle);

// A DC drawing into a window; `resolver` tells it where at every call.
HDC createWindowDc(TargetResolver resolver);

// Resolves where the DC draws; false when nothing would be visible.
bool resolveTarget(DeviceContext& dc, DrawTarget& target);

}  // namespace platform
