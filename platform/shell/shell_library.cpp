/*
 * Registers two shell functions by name under aygshell.dll; the casts drop their signatures, so
 * callers must cast back to the right type.
 */
#include "platform/shell/shell_library.h"

#include "platform/kernel/module.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/gesture.h"

namespace platform {

void installShellLibrary() {
    installLibrary(u"aygshell.dll", {{u"SHFullScreen", reinterpret_cast<FARPROC>(&SHFullScreen)},
                                     {u"SHRecognizeGesture", reinterpret_cast<FARPROC>(&SHRecognizeGesture)}});
}

}  // namespace platform
