#pragma once
// Files and folders dropped on the window join the play list as the file page's ADD would add
// them: a file as its path, a folder as its mask "FOLDER\*.mp3". The current mask, the mode and
// the page stay as they are.

#include <string>
#include <vector>

// The device mask of one dropped host path; empty (with a one-line reason on stderr) for a path
// outside the device root and its cards, or one that is gone.
std::u16string dropMask(const std::string& hostPath);

// Adds every dropped path's entries; returns how many paths were taken.
size_t addDroppedPaths(const std::vector<std::string>& hostPaths);
