#pragma once
// The file page's fixture driven by scripts, as the script runner drives the program: the
// script's lines run on a thread of their own, waiting after each until the panel is idle,
// while this thread runs the panel's messages (menus run their modal loops on it).

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/file_page_fixture.h"

namespace ui_test {

struct ScriptStep {
    std::string script;                    // script lines (see platform/host/common/script.h)
    std::function<void()> afterwards;      // run on the script's thread once the lines are done
};

class ScriptedPanelTest : public FilePageTest {
protected:
    // Runs the steps in order; returns once the last one is done and the panel is idle. The
    // steps must leave no menu up.
    void runSteps(const std::vector<ScriptStep>& steps);
    void runScript(const std::string& script) { runSteps({{script, nullptr}}); }
};

// A line "hold X Y 3000" on the screen point: a tap-and-hold, lifted long after the menu opened.
std::string holdAt(POINT at);
// `count` lines "key down".
std::string keysDown(int count);

// Whether item `id` of a menu is checked (the menu is left as it was).
bool menuItemChecked(HMENU menu, UINT id);

}  // namespace ui_test
