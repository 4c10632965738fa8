#include "platform/desktop/console.h"

#include <unistd.h>

#include "platform/kernel/beep.h"

namespace platform::desktop {
namespace {

void ringBell(UINT) {
    // One byte to the terminal; nothing sensible is left to do when it cannot be written.
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, "\a", 1);
}

}  // namespace

void useConsoleBell() { platform::setBeepSound(ringBell); }

}  // namespace platform::desktop
