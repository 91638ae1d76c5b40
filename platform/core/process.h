#pragma once
// Starting other programs: detached, never through a shell, and as from a
// login shell whatever this program was started with.
#include <string>
#include <vector>

namespace platform {

// Starts arguments[0] with these arguments in the folder, in a session of
// its own, and reaps it when it ends. A program named without a "/" is found
// on PATH. True once it runs.
bool StartDetached(const std::vector<std::string>& arguments, const std::string& folder);

// Hands a file's path or an address to the desktop's opener, xdg-open, started
// as StartDetached starts a program. False when it could not start.
bool OpenWithDesktop(const std::string& target, const std::string& folder);

}  // namespace platform
