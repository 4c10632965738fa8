// orvix-frames FILE...: lists the frames of MPEG audio Layer III files through the engine's
// stream reader, then one summary line per file. --summary prints only the summary.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/panel_options.h"
#include "engine/player_state.h"
#include "platform/kernel/device_fs.h"
#include "tools/orvix-frames/frame_listing.h"

namespace {

void usage() { std::fprintf(stderr, "usage: orvix-frames [--summary] FILE...\n"); }

// What the settings store gives the reader on the player, with the ID3 copy switched on so
// that the summary can show a leading tag's length.
void setUpReader() {
    resetPlayerState();
    player.panelOptions = optionKeepId3Tag;
    platform::setDeviceRoot("/");
}

}  // namespace

int main(int argc, char** argv) {
    ListingOptions options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) {
            options.summaryOnly = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            usage();
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "orvix-frames: unknown option %s\n", argv[i]);
            usage();
            return 2;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        usage();
        return 2;
    }
    setUpReader();
    int status = 0;
    for (const std::string& file : files) {
        if (files.size() > 1) std::printf("%s:\n", file.c_str());
        if (listFrames(file, options, stdout, stderr) != 0) status = 1;
        std::fflush(stdout);
    }
    return status;
}
