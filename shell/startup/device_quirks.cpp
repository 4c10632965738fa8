#include "shell/startup/device_quirks.h"

#include "engine/player_state.h"
#include "platform/user/system.h"

namespace {

constexpr size_t oemInfoChars = 128;
// The model number follows "iPAQ", a blank and a model letter: "iPAQ H3850".
constexpr size_t modelOffset = 6;

}  // namespace

int32_t audioQuirksFor(std::u16string_view oemInfo) {
    size_t at = oemInfo.find(u"iPAQ");
    if (at == std::u16string_view::npos) return 0;
    uint32_t model = 0;
    for (size_t i = at + modelOffset; i < oemInfo.size() && oemInfo[i] >= u'0' && oemInfo[i] <= u'9'; ++i) {
        if (model > 100000) return 0;  // no model of the series is this long
        model = model * 10 + (oemInfo[i] - u'0');
    }
    model -= model % 100;
    return model >= 3100 && model <= 3800 ? 1 : 0;
}

void readDeviceQuirks() {
    WCHAR oemInfo[oemInfoChars] = {};
    SystemParametersInfoW(SPI_GETOEMINFO, sizeof oemInfo, oemInfo, 0);
    if (audioQuirksFor(oemInfo) == 1) player.audioQuirks = 1;
}
