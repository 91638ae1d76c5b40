#pragma once
// The start of a run, before anything of the window system is loaded. One
// copy of the program runs per settings folder: a start while such a copy
// runs hands over to it (the running copy shows its launcher window) and
// ends. Only the running copy loads the program proper, a library beside
// the executable's folder, as the window system's libraries alone take
// longer to load than a handover may.
//
// The copies meet at a Unix socket named from the settings folder, in
// $XDG_RUNTIME_DIR (else in the settings folder itself). Starts take turns
// under a lock file beside it, each only while it looks: a socket that
// answers is a running copy; one that does not was left by a copy that was
// killed, and the start takes its place.
#include <string>

namespace platform {

struct StartClaim {
  bool handedOver = false;  // a running copy took this start over
  int laterStarts = -1;     // for the running copy: the socket later starts reach; -1 none
};

// A start claims the settings folder: hands over, or becomes the running copy.
StartClaim ClaimStart();

// For the running copy: takes one later start that waits on the socket.
// False when none waits; never blocks.
bool AcceptLaterStart(int laterStarts);

// Loads the program proper and runs it; its exit status.
int RunProgram(int argc, char** argv, int laterStarts);

// The settings folder: $XDG_CONFIG_HOME, else ~/.config, whether made yet or
// not; empty when neither variable gives an absolute path.
std::string PreferencesPath();

}  // namespace platform

// The program proper's entry, in its library.
extern "C" int VantorekProgram(int argc, char** argv, int laterStarts);
