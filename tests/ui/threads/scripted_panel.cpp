/*
 * Runs script steps on a driver thread while the calling thread pumps the panel's messages, since
 * the script waits for the panel to go idle. A failing line ends the run, skipping that step's
 * afterwards and the later steps.
 */
#include "tests/ui/threads/scripted_panel.h"

#include <atomic>
#include <thread>

#include "platform/host/common/script.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "ui/panel/ui_state.h"

namespace ui_test {

void ScriptedPanelTest::runSteps(const std::vector<ScriptStep>& steps) {
    std::vector<std::vector<platform::ScriptCommand>> parsed;
    for (const ScriptStep& step : steps) {
        std::string error;
        parsed.emplace_back();
        // All scripts are parsed before the driver starts: a failed assertion returns at once, and
        // destroying a joinable thread would terminate the program.
        ASSERT_TRUE(platform::parseScript(step.script, parsed.back(), error)) << error;
    }
    std::atomic<bool> done{false};
    std::string error;
    bool ran = true;
    HWND window = panel();
    std::thread driver([&] {
        for (size_t i = 0; i < steps.size() && ran; ++i) {
            ran = platform::runScript(parsed[i], error);
            if (ran && steps[i].afterwards) steps[i].afterwards();
        }
        done = true;
        // Wakes GetMessageW, which could otherwise block for ever after done is set.
        PostMessageW(window, WM_NULL, 0, 0);
    });
    MSG message{};
    while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    driver.join();
    pump();
    EXPECT_TRUE(ran) << error;
}

std::string holdAt(POINT at) { return "hold " + std::to_string(at.x) + " " + std::to_string(at.y) + " 3000\n"; }

std::string keysDown(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "key down\n";
    return lines;
}

// CheckMenuItem reports the old state only while setting a new one, so the item is unchecked and
// then restored.
bool menuItemChecked(HMENU menu, UINT id) {
    DWORD was = CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | (was == MF_CHECKED ? MF_CHECKED : MF_UNCHECKED));
    return was == MF_CHECKED;
}

}  // namespace ui_test
