#pragma once
// Starting other programs: detached, never through a shell, and as from a
// login shell whatever this program was started with.
#include <string>
#include <vector>

namespace platform {

// Starts the program at arguments[0] with these arguments in the folder, in
// a session of its own, and reaps it when it ends. True once it runs.
bool StartDetached(const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace platform
