/*
 * Launches the configured viewer as a separate process and does not wait for it; a failed start is
 * only shown to the user, since both paths return 0.
 */
#include "library/view_text_file.h"

#include <iterator>

#include "platform/kernel/errors.h"
#include "platform/kernel/objects.h"
#include "platform/kernel/process.h"
#include "platform/user/message_box.h"
#include "settings/settings_state.h"
#include "ui/panel/wide_format.h"

uint32_t viewTextFile(LPCWSTR path) {
    PROCESS_INFORMATION started{};
    if (CreateProcessW(settings.viewer, path, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started)) {
        // Closing the handles does not end the viewer; keeping them would leak two per call.
        CloseHandle(started.hProcess);
        CloseHandle(started.hThread);
        return 0;
    }
    WCHAR caption[48];
    formatWide(caption, std::size(caption), "Can't execute view, rc=%u", static_cast<unsigned>(GetLastError()));
    MessageBoxW(nullptr, settings.viewer, caption, MB_ICONEXCLAMATION);
    return 0;
}
