/*
 * Holds one process-wide display power flag and lets callers read or set it through ExtEscape,
 * using a fixed-size record copied in and out of char buffers.
 */
#include "platform/gdi/escape.h"

#include <atomic>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/surface.h"

namespace platform {
namespace {
std::atomic<bool> powered{true};
}

bool displayPoweredOn() { return powered.load(std::memory_order_relaxed); }

void setDisplayPowered(bool on) {
    powered.store(on, std::memory_order_relaxed);
    // No pixel changes when the power does, so the screen's generation is raised by hand.
    screenSurface()->generation.fetch_add(1, std::memory_order_relaxed);  // the host shows the change
}

}  // namespace platform

int ExtEscape(HDC dc, int escape, int inputSize, const char* input, int outputSize, char* output) {
    // Checked first, so a bad DC gives -1 even for an escape that is not offered.
    if (!platform::findDc(dc)) return -1;
    VIDEO_POWER_MANAGEMENT record{};
    switch (escape) {
        case GETPOWERMANAGEMENT:
            if (!output || outputSize < static_cast<int>(sizeof record)) return -1;
            record.Length = sizeof record;
            record.DPMSVersion = 1;
            record.PowerState = platform::displayPoweredOn() ? VideoPowerOn : VideoPowerOff;
            std::memcpy(output, &record, sizeof record);
            return 1;
        case SETPOWERMANAGEMENT:
            if (!input || inputSize < static_cast<int>(sizeof record)) return -1;
            std::memcpy(&record, input, sizeof record);
            // Only the flag survives: setting 2 (stand-by) switches off and reads back as 4, while
            // 0 or 5 is refused.
            if (record.PowerState < VideoPowerOn || record.PowerState > VideoPowerOff) return -1;
            platform::setDisplayPowered(record.PowerState == VideoPowerOn);
            return 1;
        default:
            return 0;
    }
}
