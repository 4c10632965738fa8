/*
 * Runs the program's WinMain on a second thread of the test process. The constructor sets up the
 * process-wide environment, device root, registry file and time scale first, then starts the
 * thread and looks for the window; the destructor closes it, joins and undoes settings.
 */
#include "tests/shell/threads/running_player.h"

#include <cstdlib>

#include "platform/host/common/script.h"
#include "platform/kernel/device_fs.h"
#include "platform/kernel/module.h"
#include "platform/kernel/time.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell_library.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "shell/startup/startup.h"

namespace shell_test {

RunningPlayer::RunningPlayer(const std::filesystem::path& folder, const std::filesystem::path& runtime)
    : root(folder / "running") {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::filesystem::create_directories(root);
    platform::setDeviceRoot(root.string());
    platform::setRegistryFile(HKEY_CURRENT_USER, (folder / "running.reg").c_str());
    platform::setTimeScale(50);
    platform::installShellLibrary();
    // Started here, not in the initialiser list: result_ is declared after thread_, so its -1
    // could overwrite an early result.
    thread_ = std::thread([this] { result_ = WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, 0); });
    if (pumpUntil([&] { return (panel_ = FindWindowW(u"Orvix", nullptr)) != nullptr; })) platform::waitUntilIdle(5000);
}

int RunningPlayer::result() {
    if (thread_.joinable()) thread_.join();
    return result_;
}

RunningPlayer::~RunningPlayer() {
    if (thread_.joinable() && IsWindow(panel_)) PostMessageW(panel_, WM_CLOSE, 0, 0);
    // Joins before the settings below change under a running WinMain.
    result();
    platform::setTimeScale(1);
    platform::setRegistryFile(HKEY_CURRENT_USER, nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace shell_test
