#pragma once
// The start of a run, before anything of the window system is loaded. One
// copy of the program runs per settings folder: a start while such a copy
// runs hands over to it (the running copy shows its launcher window and
// answers) and ends. Only the running copy loads the program proper, a
// library beside the executable's folder, as the window system's libraries
// alone take longer to load than a handover may.
//
// The copies meet at a Unix socket named from the settings folder, in a
// folder of this user's alone: $XDG_RUNTIME_DIR, else the settings folder
// itself, else a folder made for it, $TMPDIR/vantorek-UID (or /tmp/...). A
// socket that takes the connection is a running copy; one that does not was
// left by a copy that was killed, and the start takes its place, in turn
// with other starts under a lock file beside it. Both ends check that the
// other is of the same user, and a start waits 5 s at most in all.
#include <string>

namespace platform {

struct StartClaim {
  enum class Outcome {
    Run,         // this start runs the program
    HandedOver,  // the running copy took this start over and showed its launcher
    Failed,      // neither could be done safely: the start ends, with status 1
  };
  Outcome outcome = Outcome::Run;
  int laterStarts = -1;  // for the running copy: the socket later starts reach; -1 none
  std::string said;      // a line for standard error, or empty: what happened, or why
};

// A start claims the settings folder: hands over, or becomes the running copy.
StartClaim ClaimStart();

// For the running copy: takes one later start of this user that waits on the
// socket, whose connection it returns; -1 when none waits. Starts of other
// users are turned away. Never blocks.
int AcceptLaterStart(int laterStarts);

// Tells a later start that its launcher is shown, which ends it, and closes
// the connection.
void AnswerLaterStart(int connection);

// Loads the program proper and runs it; its exit status.
int RunProgram(int argc, char** argv, int laterStarts);

// The settings folder: $XDG_CONFIG_HOME, else ~/.config, whether made yet or
// not; empty when neither variable gives an absolute path.
std::string PreferencesPath();

}  // namespace platform

// The program proper's entry, in its library.
extern "C" int VantorekProgram(int argc, char** argv, int laterStarts);
