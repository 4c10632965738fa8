#pragma once
// What the desktop asks of the player beyond the hand-held's own input: files dropped on the
// window, the mute key, and the track named in the window's title. The hosts put requests in;
// the program's desktop layer takes them out on the user-interface thread and answers with the title.

#include <string>
#include <vector>

namespace platform {

enum class DesktopRequest { Mute };

// A file or folder dropped on the window, as a host path (UTF-8).
void dropHostPath(std::string hostPath);
std::vector<std::string> takeDroppedPaths();

void requestDesktop(DesktopRequest request);
std::vector<DesktopRequest> takeDesktopRequests();

// The window's title while a track plays ("Title - Orvix"); empty: the main window's own text.
void setTrackTitle(std::u16string title);
std::u16string trackTitle();

}  // namespace platform
