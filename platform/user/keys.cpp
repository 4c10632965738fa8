#include "platform/user/keys.h"

namespace platform {

char16_t characterOfKey(UINT key, LPARAM lParam) {
    switch (key) {
        case VK_PACKET: return static_cast<char16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
        case VK_BACK: return u'\b';
        case VK_TAB: return u'\t';
        case VK_RETURN: return u'\r';
        case VK_ESCAPE: return 0x1B;
        case VK_SPACE: return u' ';
        default: return 0;
    }
}

}  // namespace platform
