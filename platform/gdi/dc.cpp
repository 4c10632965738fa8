/*
 * Keeps the table of device contexts and turns a DC into something to draw on. Each DC starts in
 * makeDc with stock drawing objects, gets what its kind needs (a bitmap or a resolver) and is then
 * added to the table for a handle. Drawing code looks the handle up with findDc and calls
 * resolveTarget for the surface, origin and clip. The setters share one helper that swaps a field
 * and returns its old value.
 */
#include "platform/gdi/dc.h"

#include <string_view>
#include <utility>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

// Allocated once and not deleted, so handles can still be looked up while static objects are being
// destroyed at exit.
HandleTable<DeviceContext>& dcTable() {
    static auto* table = new HandleTable<DeviceContext>(0x40000);
    return *table;
}

// Leaves bitmap and resolver unset; the caller must supply the one its kind uses before the DC is
// drawn on.
std::shared_ptr<DeviceContext> makeDc(DeviceContext::Kind kind) {
    auto dc = std::make_shared<DeviceContext>();
    dc->kind = kind;
    dc->brush = stockBrush(WHITE_BRUSH);
    dc->pen = stockPen(BLACK_PEN);
    dc->font = stockFont();
    return dc;
}

}  // namespace

HDC addDc(std::shared_ptr<DeviceContext> dc) { return static_cast<HDC>(dcTable().add(std::move(dc))); }
std::shared_ptr<DeviceContext> findDc(HDC handle) { return dcTable().find(handle); }
bool removeDc(HDC handle) { return dcTable().remove(handle); }

// The resolver is kept, not its answer: it runs again at each resolveTarget, so the DC follows
// changes in its window.
HDC createWindowDc(TargetResolver resolver) {
    auto dc = makeDc(DeviceContext::Kind::Window);
    dc->resolver = std::move(resolver);
    return addDc(dc);
}

// False means there is nothing to draw on at present, not that the DC is bad; BitBlt answers TRUE
// in that case.
bool resolveTarget(DeviceContext& dc, DrawTarget& target) {
    switch (dc.kind) {
        case DeviceContext::Kind::Screen:
            target.surface = screenSurface();
            target.origin = POINT{0, 0};
            target.clip = Region(RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
            return true;
        case DeviceContext::Kind::Memory:
            // Relies on a memory DC having a bitmap at all times, which is why CreateCompatibleDC
            // selects the stock one.
            target.surface = dc.bitmap->surface;
            target.origin = POINT{0, 0};
            target.clip = Region(RECT{0, 0, target.surface->width, target.surface->height});
            return true;
        case DeviceContext::Kind::Window:
            if (!dc.resolver || !dc.resolver(target)) return false;
            // Trims the resolver's clip to the surface, so that a window partly off the edge
            // yields no pixels outside it.
            target.clip.intersect(RECT{0, 0, target.surface->width, target.surface->height});
            return !target.clip.empty();
    }
    return false;
}

}  // namespace platform

using namespace platform;

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*) {
    if (!driver || std::u16string_view(driver) != u"DISPLAY") {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addDc(makeDc(DeviceContext::Kind::Screen));
}

HDC CreateCompatibleDC(HDC) {
    auto dc = makeDc(DeviceContext::Kind::Memory);
    dc->bitmap = stockBitmap();
    return addDc(dc);
}

BOOL DeleteDC(HDC handle) {
    auto dc = findDc(handle);
    // Window DCs are refused here and stay in the table.
    if (!dc || dc->kind == DeviceContext::Kind::Window) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    removeDc(handle);
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    // An unknown index also gives 0, but only a bad handle sets the last error.
    if (!findDc(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (index) {
        case LOGPIXELSY: return 96;
        case BITSPIXEL: return 32;
        case NUMCOLORS: return -1;
        default: return 0;
    }
}

namespace {

// T comes from the failure value alone: int for 0, COLORREF for CLR_INVALID.
template <class T, class F>
T exchangeDcState(HDC handle, T failure, F&& exchange) {
    auto dc = findDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return exchange(*dc);
}

}  // namespace

int SetBkMode(HDC handle, int mode) {
    // The mode is checked before the handle, so a bad mode reports ERROR_INVALID_PARAMETER even on
    // a bad DC. Since 0 is not a mode, it can only mean failure.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return exchangeDcState(handle, 0, [&](DeviceContext& dc) { return std::exchange(dc.backMode, mode); });
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    return exchangeDcState(handle, CLR_INVALID, [&](DeviceContext& dc) { return std::exchange(dc.backColour, colour); });
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    return exchangeDcState(handle, CLR_INVALID, [&](DeviceContext& dc) { return std::exchange(dc.textColour, colour); });
}

int SetROP2(HDC handle, int mode) {
    if (mode != R2_COPYPEN) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return exchangeDcState(handle, 0, [&](DeviceContext& dc) { return std::exchange(dc.rop2, mode); });
}
