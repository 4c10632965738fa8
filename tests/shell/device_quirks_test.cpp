/*
 * Checks audioQuirksFor() against a table of device description strings and the value expected for
 * each.
 */
#include <gtest/gtest.h>

#include "shell/startup/device_quirks.h"

namespace {

// Neighbouring rows mark the limits: H3100 expects 1 but H3099 expects 0, and a model number with
// too few or too many digits expects 0.
TEST(DeviceQuirks, OnlyTheEarlierIpaqModelsGetTheAudioQuirk) {
    struct Case {
        const char16_t* oemInfo;
        int32_t quirks;
    } cases[] = {
        {u"Compaq iPAQ H3850", 1},  // taken down to 3800
        {u"Compaq iPAQ H3970", 0},  // 3900
        {u"Compaq iPAQ H3100", 1},
        {u"Compaq iPAQ H3099", 0},
        {u"HP iPAQ h5450", 0},
        {u"iPAQ H3630 Pocket PC", 1},
        {u"Pocket PC Emulator", 0},
        {u"iPAQ", 0},       // nothing where the model number would be
        {u"iPAQ H", 0},
        {u"iPAQ H38", 0},
        {u"iPAQ H38500000000000000", 0},
        {u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(audioQuirksFor(c.oemInfo), c.quirks) << static_cast<int>(c.quirks);
}

}  // namespace
