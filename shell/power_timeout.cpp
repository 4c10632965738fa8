/*
 * Keeps the raise and its undoing paired: the flag is set only after a successful raise, and a
 * failed restore leaves it set for another try.
 */
#include "shell/power_timeout.h"

#include "engine/player_state.h"
#include "platform/user/system.h"

void raisePowerTimeout() {
    if (SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, playbackPowerTimeoutS, nullptr, 0)) {
        player.powerTimeoutChanged = playbackPowerTimeoutS;
    }
}

void restorePowerTimeout() {
    // Start-up stores -1 when it could not read the old value.
    if (!player.powerTimeoutChanged || player.savedPowerTimeout == -1) return;
    if (SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, static_cast<UINT>(player.savedPowerTimeout), nullptr, 0)) {
        player.powerTimeoutChanged = 0;
    }
}
