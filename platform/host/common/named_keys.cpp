/*
 * Turns a key's name into a key press: the name is lower-cased, looked up in a table and sent down
 * one of two paths, as an application button or as a plain key.
 */
#include "platform/host/common/named_keys.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/user/input.h"
#include "platform/user/keys.h"

namespace platform {
namespace {

struct NamedKey {
    const char* name;
    UINT key;
    bool button;  // delivered as WM_HOTKEY to the main window
};

// Names must be lower case here, because only the caller's input is folded. Several may share a
// key: "action", "return" and "enter" all press VK_F23.
constexpr NamedKey keys[] = {
    {"left", VK_LEFT, false},      {"right", VK_RIGHT, false},   {"up", VK_UP, false},
    {"down", VK_DOWN, false},      {"action", VK_F23, false},    {"return", VK_F23, false},
    {"enter", VK_F23, false},      {"app1", VK_APP1, true},      {"app2", VK_APP2, true},
    {"app3", VK_APP3, true},       {"app4", VK_APP4, true},      {"app5", VK_APP5, true},
    {"f1", VK_APP1, true},         {"f2", VK_APP2, true},        {"f3", VK_APP3, true},
    {"f4", VK_APP4, true},         {"f5", VK_APP5, true},        {"volup", VK_VOLUME_UP_KEY, false},
    {"plus", VK_VOLUME_UP_KEY, false}, {"voldown", VK_VOLUME_DOWN_KEY, false}, {"minus", VK_VOLUME_DOWN_KEY, false},
    {"back", VK_BACK, false},      {"backspace", VK_BACK, false}, {"escape", VK_ESCAPE, false},
};

}  // namespace

bool pressNamedKey(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values, so bytes above 127 go in as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedKey& k : keys) {
        if (lower != k.name) continue;
        if (k.button) pressHardwareButton(k.key);
        else pressKey(k.key);
        return true;
    }
    return false;
}

}  // namespace platform
