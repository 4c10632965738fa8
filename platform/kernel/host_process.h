#pragma once
// Starting host programs, shared by the device's and the desktop's process calls. Inside
// platform/ only.

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Whether `path` names an existing host file that is not a folder.
bool isHostFile(const std::string& path);

// The host file a bare program name stands for along $PATH; empty when there is none.
std::string findOnPath(const std::string& name);

// Executes `path` with `arguments` (the first is the name the program sees) in a new process,
// directly, never through a shell; it inherits the environment and the current directory, and
// only the standard three files unless `inheritHandles`. 0 or the host's error number.
int spawnHostProgram(const std::string& path, const std::vector<std::string>& arguments, bool inheritHandles,
                     pid_t* child);

}  // namespace platform
