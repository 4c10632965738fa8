#pragma once
// The panel window as start-up makes it, on the test's thread, in a fresh device with its own
// settings file; and a look at the framebuffer.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/user/types.h"
#include "settings/settings_defaults.h"
#include "tests/support/temp_device.h"

namespace ui_test {

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND panel() const;
    // Runs what the panel's thread has to do now.
    static void pump();

    std::unique_ptr<orvix::testing::TempDevice> device;
};

// The framebuffer's pixels inside a rectangle (screen coordinates), row by row.
std::vector<COLORREF> pixelsIn(const RECT& r);

// How many pixels of the rectangle differ from `colour`.
int pixelsOtherThan(const RECT& r, COLORREF colour);

// The whole framebuffer.
std::vector<COLORREF> screenPixels();

inline constexpr COLORREF schemeBack = defaultSchemeBack;
inline constexpr COLORREF schemeText = defaultSchemeText;

}  // namespace ui_test
