#pragma once
// The program's version, as the log, the window title and the ID page show it.

inline constexpr unsigned versionMajor = 3;
inline constexpr unsigned versionMinor = 52;
inline constexpr unsigned versionBuild = 3;
inline constexpr unsigned versionRevision = 18;
