// zusetup: the desktop installer. It takes no arguments and reads no input.
//
// Test seam: ZUSETUP_TIME_SCALE=N runs the platform clock N times faster, so the installer's
// closing pause does not slow the test suite. Nothing else reads it.

#include <cstdio>
#include <cstdlib>

#include "installer/zusetup.h"
#include "platform/desktop/console.h"
#include "platform/kernel/time.h"

namespace {

void applyTestTimeScale() {
    const char* text = std::getenv("ZUSETUP_TIME_SCALE");
    if (text == nullptr) return;
    char* end = nullptr;
    unsigned long scale = std::strtoul(text, &end, 10);
    if (end != text && *end == '\0' && scale >= 1 && scale <= 1000000) platform::setTimeScale(static_cast<unsigned>(scale));
}

}  // namespace

int main() {
    // Every line must reach the console at once, even when the program is ended right after.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    applyTestTimeScale();
    platform::desktop::useConsoleBell();
    return runZusetup();
}
